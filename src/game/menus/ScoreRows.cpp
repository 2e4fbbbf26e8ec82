/*
 * Rebuilds the score list from scratch on each call. Fill clears the parent, clones the template
 * once per entry, has Place stack the clones downwards, and sizes the parent to fit. No state is
 * kept between calls, and widgets that are not set are skipped.
 */
#include "game/menus/ScoreRows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/holes/ScoreItem.h"

namespace {
void DestroyChildren(GameObject& parent) {
  for (const auto& child : parent.children()) Object::Destroy(child.get());
}

/// Rows stack from the top of the parent, which grows to hold them (a scroll view's content).
void Place(GameObject& row, int k, float height) {
  if (auto* rt = row.GetComponent<RectTransform>()) {
    rt->anchorMin = {0.f, 1.f};
    rt->anchorMax = {1.f, 1.f};
    rt->pivot = {0.5f, 1.f};
    // With anchor and pivot on the parent's top edge, row k starts k heights below it: k = 2 at
    // height 20 gives -40.
    rt->anchoredPosition = {0.f, -static_cast<float>(k) * height};
  }
}
}  // namespace

void ScoreRows::Fill(const ScoreMenu& menu, const std::vector<ScoreEntry>& entries) {
  GameObject* parent = menu.ContentParent.get();
  if (!parent) return;
  DestroyChildren(*parent);
  if (!menu.ScoreItemTemplate) return;
  auto* templateRect = menu.ScoreItemTemplate->GetComponent<RectTransform>();
  float height = templateRect ? templateRect->sizeDelta.y : 20.f;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    GameObject* row = Object::Instantiate(*menu.ScoreItemTemplate, &parent->transform());
    // Switched on explicitly, so the template itself may stay inactive.
    row->SetActive(true);
    Place(*row, static_cast<int>(k), height);
    if (auto* item = row->GetComponent<ScoreItem>()) {
      item->ChangeAwardIcon(static_cast<int>(k));
      if (item->ScoreText) item->ScoreText->text = std::to_string(entries[k].score);
      if (item->UserName) item->UserName->text = entries[k].name;
    }
  }
  // Three entries at height 20 set 60; an empty list sets 0.
  if (auto* rt = parent->GetComponent<RectTransform>()) rt->sizeDelta.y = static_cast<float>(entries.size()) * height;
}
