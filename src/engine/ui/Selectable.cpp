/*
 * Tracks whether the pointer holds a widget down and tints the target graphic to match; the
 * handlers only set the flag, and UpdateVisuals turns it into a colour.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Reflector.h"

void Selectable::UpdateVisuals() {
  if (Graphic* g = targetGraphic.get()) g->tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) { pressed_ = interactable; }
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() {
  pressed_ = false;
  // UpdateVisuals sets the tint on a separate component, so it is put back to white here.
  if (Graphic* g = targetGraphic.get()) g->tint = Color::white();
}

void Selectable::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("interactable", interactable);
  r.Field("targetGraphic", targetGraphic);
  r.Field("normalColor", normalColor);
  r.Field("pressedColor", pressedColor);
  r.Field("disabledColor", disabledColor);
}
