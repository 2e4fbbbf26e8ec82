#pragma once
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

/// Which way a slider's value grows.
enum class SliderDirection { LeftToRight, BottomToTop };

/// A value between minValue and maxValue set by pressing and dragging along the slider.
class Slider final : public Selectable {
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  float value = 0.f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Stretched from the start to the value.
  Ref<RectTransform> fillRect;
  /// Placed at the value; its parent's rect is the track the pointer moves along.
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;
  UIEvent<> onPointerEnter;
  UIEvent<> onPointerExit;
  UIEvent<> onPointerDown;
  UIEvent<> onPointerUp;
  UIEvent<> onDrag;

  /// Sets the value (kept in range, rounded for whole numbers); reports it when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value as a fraction of the range, 0..1.
  float normalizedValue() const;

  void UpdateVisuals() override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  bool HandlesDrag() const override { return true; }
  bool UsesDragThreshold() const override { return false; }
  void OnDrag(const PointerEventData& e) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  float Clamped(float v) const;
  Rect Track() const;
  void SetFromPointer(Vec2 position);
};
