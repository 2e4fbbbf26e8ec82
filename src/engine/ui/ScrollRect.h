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
  /// Canvas units the content moves per line of the mouse wheel.
  float scrollSensitivity = 40.f;

  /// 1 with the content's top at the view's top, 0 with its bottom at the view's bottom (latest layout).
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);
  /// Keeps the content in range and in step with the scrollbar; called by the UI pass after layout.
  /// True when it moved the content (the layout below it is then out of date).
  bool AfterLayout();

  bool HandlesDrag() const override { return true; }
  void OnDrag(const PointerEventData& e) override;
  /// The mouse wheel over the view, in lines (+y away from the user shows what lies above);
  /// moves the content like a drag and stops at either end.
  void OnScroll(Vec2 lines);
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Rect View() const;
  /// Content height beyond the view's, in pixels.
  float Range() const;
  void Scroll(float pixels);
  /// Moves the content by pixels (+ up), kept within its range, and reports the new position.
  void ScrollWithin(float pixels);
  void Report();

  float lastReported_ = -1.f;
  float lastBarValue_ = -1.f;
  bool moved_ = false;
};
