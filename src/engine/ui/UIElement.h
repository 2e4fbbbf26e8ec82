#pragma once
#include "engine/core/Rect.h"

class GameObject;

/// One laid-out UI object of a frame, in draw order; valid until the next layout.
struct UIElement {
  GameObject* object = nullptr;
  /// The object's rect in screen pixels, origin bottom-left.
  Rect rect;
  /// The scroll view area it is drawn and pressed inside, when clipped.
  Rect clip;
  bool clipped = false;
  /// Pixels per canvas unit of its canvas.
  float scaleFactor = 1.f;
  /// The product of its own and its parents' local scales below the canvas.
  Vec2 scale{1.f, 1.f};
  /// Receives presses: a raycast-target graphic or a pointer target is on it.
  bool raycast = false;

  bool Contains(Vec2 p) const { return rect.Contains(p) && (!clipped || clip.Contains(p)); }
};
