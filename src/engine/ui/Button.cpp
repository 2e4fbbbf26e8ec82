/*
 * Turns pointer calls into the button's own events. Clicks and scripted presses share Press, so
 * both obey the same interactable and active checks.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(Button);

void Button::Press() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  // Only an active, enabled button reports a refused click; an inactive one falls through to
  // Press, which does nothing.
  if (!interactable && isActiveAndEnabled())
    onDisabledClick.Invoke();
  else
    Press();
}

void Button::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (interactable && isActiveAndEnabled()) onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
  // A press that started while interactable always gets its release, so a hold can end.
  bool wasPressed = pressed();
  // The pressed state is read before this call, since the base class may end the press here.
  Selectable::OnPointerUp(e);
  if (wasPressed) onPointerUp.Invoke();
}

void Button::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("onClick", onClick.actions);
  r.Field("onPointerDown", onPointerDown.actions);
  r.Field("onPointerUp", onPointerUp.actions);
  r.Field("onDisabledClick", onDisabledClick.actions);
}

void Button::Describe(ClassBuilder& t) { t.Method("Press", &Button::Press); }
