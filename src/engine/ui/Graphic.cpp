/*
 * Multiplies a graphic's own colour by its widget's tint, and reflects the colour and raycast flag
 * but not the tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflector.h"

Color Graphic::drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

void Graphic::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("color", color);
  r.Field("raycastTarget", raycastTarget);
}
