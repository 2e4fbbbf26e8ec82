/*
 * Turns pointer positions along a track into a value, and the value into anchors that stretch the
 * fill and place the handle. New values pass through Clamped, and only SetValue tells listeners
 * about a change. UpdateVisuals has to run before layout, because it edits anchors that the layout
 * then turns into rects.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_ENUM(SliderDirection, {{"LeftToRight", 0}, {"BottomToTop", 1}});
HOLESHOT_COMPONENT(Slider);

float Slider::Clamped(float v) const {
  // The bounds may be given in reverse, while std::clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp would hand a NaN straight back.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float old = value;
  SetValueWithoutNotify(v);
  // Compared after clamping, so pushing further past an end that is already reached raises no
  // event.
  if (value != old) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) { value = Clamped(v); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.f;
  // Reversed bounds work as well: from 10 to 0, a value of 7 gives (7 - 10) / (0 - 10) = 0.3.
  return std::clamp((Clamped(value) - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::UpdateVisuals() {
  Selectable::UpdateVisuals();
  // The field is public and can be written directly, so it is brought into range here, without an
  // event.
  value = Clamped(value);
  const float t = normalizedValue();
  const bool across = direction == SliderDirection::LeftToRight;
  // Only the anchors along the slider's direction change: the fill spans 0 to t, while both handle
  // anchors meet at t. The other axis keeps its own anchors.
  if (RectTransform* fill = fillRect.get()) {
    (across ? fill->anchorMin.x : fill->anchorMin.y) = 0.f;
    (across ? fill->anchorMax.x : fill->anchorMax.y) = t;
  }
  if (RectTransform* handle = handleRect.get()) {
    (across ? handle->anchorMin.x : handle->anchorMin.y) = t;
    (across ? handle->anchorMax.x : handle->anchorMax.y) = t;
  }
}

// Prefers the rect of the handle's parent, then of the fill's parent, and falls back to the
// slider's own rect when neither can be found.
Rect Slider::Track() const {
  for (const Ref<RectTransform>* part : {&handleRect, &fillRect})
    if (RectTransform* rt = part->get())
      if (GameObject* parent = rt->gameObject().parent())
        if (auto* track = parent->GetComponent<RectTransform>()) return track->screenRect();
  auto* own = GetComponent<RectTransform>();
  return own ? own->screenRect() : Rect{};
}

void Slider::SetFromPointer(Vec2 p) {
  Rect track = Track();
  const bool across = direction == SliderDirection::LeftToRight;
  float length = across ? track.width : track.height;
  if (length <= 0.f) return;
  float t = std::clamp(((across ? p.x - track.x : p.y - track.y)) / length, 0.f, 1.f);
  // On a track starting at x 200 and 400 wide, a pointer at 300 gives t = 0.25, which is 2 in a
  // range of 0 to 8.
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerEnter(const PointerEventData&) {
  if (interactable) onPointerEnter.Invoke();
}

void Slider::OnPointerExit(const PointerEventData&) {
  if (interactable) onPointerExit.Invoke();
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!interactable) return;
  // The value is set before the event, so onPointerDown listeners already see the new one.
  SetFromPointer(e.position);
  onPointerDown.Invoke();
}

void Slider::OnPointerUp(const PointerEventData& e) {
  // Read before the base class clears it. A press that began while the slider was not interactable
  // was never recorded and so raises no onPointerUp.
  bool wasPressed = pressed();
  Selectable::OnPointerUp(e);
  if (wasPressed) onPointerUp.Invoke();
}

void Slider::OnDrag(const PointerEventData& e) {
  if (!interactable || !pressed()) return;
  SetFromPointer(e.position);
  onDrag.Invoke();
}

void Slider::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("minValue", minValue);
  r.Field("maxValue", maxValue);
  r.Field("value", value);
  r.Field("wholeNumbers", wholeNumbers);
  r.Field("direction", direction);
  r.Field("fillRect", fillRect);
  r.Field("handleRect", handleRect);
  r.Field("onValueChanged", onValueChanged.actions);
  r.Field("onPointerEnter", onPointerEnter.actions);
  r.Field("onPointerExit", onPointerExit.actions);
  r.Field("onPointerDown", onPointerDown.actions);
  r.Field("onPointerUp", onPointerUp.actions);
  r.Field("onDrag", onDrag.actions);
}

void Slider::Describe(ClassBuilder& t) {
  t.Method("SetValue", &Slider::SetValue);
  t.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}
