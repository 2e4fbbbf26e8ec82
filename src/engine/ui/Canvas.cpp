#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(Canvas);

float Canvas::ScaleFactor(Vec2 screen) const {
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  float match = std::isnan(matchWidthOrHeight) ? 0.f : std::clamp(matchWidthOrHeight, 0.f, 1.f);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * match);
}

void Canvas::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("referenceResolution", referenceResolution);
  r.Field("matchWidthOrHeight", matchWidthOrHeight);
  r.Field("sortingOrder", sortingOrder);
  r.State("scaleFactor", scaleFactor_);
}
