#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class Reflector;
class Button;
class Text;

/// Level-select widgets: the level buttons, made from a template under a scrolling parent.
struct LevelSelect final {
  std::vector<Ref<Button>> levelButtons;
  /// The scrolling parent of the buttons.
  Ref<GameObject> LevelSelectContent;
  /// Copied once per level; its first child's text is the level number.
  Ref<GameObject> LevelButtonTemplate;
  /// Buttons per row and the cell each one takes, in canvas units.
  int columns = 3;
  Vec2 cellSize{60.f, 60.f};
  /// Tells why a locked level button does not open its level; hidden until one is pressed.
  Ref<Text> LockedNote;

  /// Places the buttons in rows from the top, centred, and makes the content as tall as the rows.
  void LayOutButtons();

  void Reflect(Reflector& r);
};
