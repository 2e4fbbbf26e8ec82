#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEvent.h"

/// A vertical scroll view: its own rect shows (and clips) a taller content rect, dragged up and down.
class ScrollRect final : public PointerTarget {
 public:
  /// The scrolled rect, a child of this one.
  Ref<RectTransform> content;
  /// Follows and sets the scroll position (its value 0..1), optional.
  Ref<Slider> verticalScrollbar;
  /// Reports the scroll position 0..1 when it changes.
  UIEvent<float> onValueChanged;

  /// 1 with the content's top at the view's top, 0 with its bottom at the view's bottom (latest layout).
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);
  /// Keeps the content in range and in step with the scrollbar; called by the UI pass after layout.
  /// True when it moved the content (the layout below it is then out of date).
  bool AfterLayout();

  bool HandlesDrag() const override { return true; }
  void OnDrag(const PointerEventData& e) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Rect View() const;
  /// Content height beyond the view's, in pixels.
  float Range() const;
  void Scroll(float pixels);
  void Report();

  float lastReported_ = -1.f;
  float lastBarValue_ = -1.f;
  bool moved_ = false;
};
