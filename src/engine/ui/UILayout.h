#pragma once
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"

class GameObject;
class PointerTarget;
class ScrollRect;

/// Lays out every active canvas, parents first, and lists the elements in draw order: canvases by
/// sortingOrder, inside a canvas depth first in scene order (later siblings on top).
class UILayout final {
 public:
  /// Recomputes every rect for a screen of this size in pixels.
  void Run(Vec2 screenPixels);
  const std::vector<UIElement>& elements() const { return elements_; }
  /// The topmost element receiving presses at a pixel (origin bottom-left), or null.
  const UIElement* Hit(Vec2 pixel) const;
  /// The pointer target a press on this object goes to: the nearest enabled one on it or above it.
  static PointerTarget* HandlerOf(GameObject* object);
  /// The nearest enabled target on or above the object that takes drags.
  static PointerTarget* DragHandlerOf(GameObject* object);

 private:
  void LayOut(Vec2 screenPixels, std::vector<ScrollRect*>& scrollViews);
  void Visit(GameObject& object, const RectTransform::Frame& parent, const UIElement& inherited,
             std::vector<ScrollRect*>& scrollViews);

  std::vector<UIElement> elements_;
};
