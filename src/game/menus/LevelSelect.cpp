/*
 * Reflects the level-select widgets and lays the buttons out in a grid measured from the top
 * centre of their parent.
 */
#include "game/menus/LevelSelect.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void LevelSelect::Reflect(Reflector& r) {
  r.State("levelButtons", levelButtons);
  r.Field("LevelSelectContent", LevelSelectContent);
  r.Field("LevelButtonTemplate", LevelButtonTemplate);
  r.Field("columns", columns);
  r.Field("cellSize", cellSize);
  r.Field("LockedNote", LockedNote);
}

void LevelSelect::LayOutButtons() {
  // At least one button per row, so that a column setting of zero cannot cause a division by zero
  // below.
  const int perRow = std::max(1, columns);
  const int count = static_cast<int>(levelButtons.size());
  for (int i = 0; i < count; ++i) {
    RectTransform* rt = levelButtons[i] ? levelButtons[i]->GetComponent<RectTransform>() : nullptr;
    // A missing button leaves its cell empty, as positions follow the index.
    if (!rt) continue;
    int row = i / perRow;
    int column = i % perRow;
    rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
    rt->pivot = {0.5f, 0.5f};
    // With 3 columns and cells of 60, the centres lie at x -60, 0 and 60; the first row is at y
    // -30, the second at -90.
    rt->anchoredPosition = {(static_cast<float>(column) - static_cast<float>(perRow - 1) * 0.5f) * cellSize.x,
                            -(static_cast<float>(row) + 0.5f) * cellSize.y};
  }
  RectTransform* content = LevelSelectContent ? LevelSelectContent->GetComponent<RectTransform>() : nullptr;
  // The division rounds up: 7 buttons in 3 columns need 3 rows, 180 units high.
  if (content) content->sizeDelta.y = static_cast<float>((count + perRow - 1) / perRow) * cellSize.y;
}
