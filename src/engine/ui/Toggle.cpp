/*
 * Flips a state on each click while interactable and shows or hides a graphic to match. Both
 * setters go through ShowGraphic, and SetIsOn adds the event.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(Toggle);

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  // Acts only on a difference, since UpdateVisuals comes here on every pass.
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (interactable) SetIsOn(!isOn);
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::UpdateVisuals() {
  Selectable::UpdateVisuals();
  // isOn is public, so this catches a value written without a setter.
  ShowGraphic();
}

void Toggle::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("isOn", isOn);
  r.Field("graphic", graphic);
  r.Field("onValueChanged", onValueChanged.actions);
}

void Toggle::Describe(ClassBuilder& t) {
  t.Method("SetIsOn", &Toggle::SetIsOn);
  t.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}
