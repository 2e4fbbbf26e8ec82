#pragma once
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UILayoutInputs.h"

class GameObject;
class PointerTarget;
class ScrollRect;
class Selectable;

/// Lays out every active canvas, parents first, and lists the elements in draw order: canvases by
/// sortingOrder, inside a canvas depth first in scene order (later siblings on top).
class UILayout final {
 public:
  /// Brings every rect up to date for a screen of this size in pixels: the widgets' drawn state
  /// first, then the layout, again only when something it reads has changed since the last one
  /// (otherwise the rects and elements are already what it would compute), then the scroll views.
  void Run(Vec2 screenPixels);
  /// How many times the canvases were laid out again since this layout was made.
  long long layoutsDone() const { return layoutsDone_; }
  const std::vector<UIElement>& elements() const { return elements_; }
  /// The topmost element receiving presses at a pixel (origin bottom-left), or null.
  const UIElement* Hit(Vec2 pixel) const;
  /// The pointer target a press on this object goes to: the nearest enabled one on it or above it.
  static PointerTarget* HandlerOf(GameObject* object);
  /// The nearest enabled target on or above the object that takes drags.
  static PointerTarget* DragHandlerOf(GameObject* object);

 private:
  /// The widgets' drawn state brought up to date over an unchanged tree, and whether the last
  /// layout still holds after that.
  bool UpToDate(Vec2 screenPixels);
  void LayOut(Vec2 screenPixels);
  void Visit(GameObject& object, const RectTransform::Frame& parent, const UIElement& inherited);
  struct Parts;
  Parts PartsOf(const GameObject& object);

  std::vector<UIElement> elements_;
  /// What the latest layout met on its way, in the order it met them.
  std::vector<ScrollRect*> scrollViews_;
  std::vector<Selectable*> selectables_;
  UILayoutInputs inputs_;
  long long layoutsDone_ = 0;
};
