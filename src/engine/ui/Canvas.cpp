/*
 * Computes the scale and screen area of a UI root from the screen size, and keeps a shared list of
 * the enabled canvases. Enabling, disabling and destroying a canvas each raise the shared version,
 * so a reader can keep what it derived from the list until that number changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(Canvas);

float Canvas::ScaleFactor(Vec2 screen) const {
  if (constantScaleFactor > 0.f) return constantScaleFactor;
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  // std::clamp would let a NaN through, so it is replaced by 0, matching the width.
  float match = std::isnan(matchWidthOrHeight) ? 0.f : std::clamp(matchWidthOrHeight, 0.f, 1.f);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms gives a geometric mean: width ratio 2 and height ratio 1 at match 0.5 give
  // about 1.41, not 1.5.
  return std::exp2(logW + (logH - logW) * match);
}

Rect Canvas::Area(Vec2 screen) const {
  if (!(aspect > 0.f) || screen.x <= 0.f || screen.y <= 0.f) return {0.f, 0.f, screen.x, screen.y};
  // With aspect 0.5625 on 1920 x 1080, the width is 607.5, the height stays 1080 and the left edge
  // lies at 656.25.
  float width = std::min(screen.x, screen.y * aspect);
  float height = std::min(screen.y, screen.x / aspect);
  return {(screen.x - width) * 0.5f, (screen.y - height) * 0.5f, width, height};
}

std::vector<Canvas*>& Canvas::EnabledList() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList(); }

void Canvas::OnEnable() {
  ++enabledVersion_;
  auto& list = EnabledList();
  // Enabling twice must not list a canvas twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
  ++enabledVersion_;
  std::erase(EnabledList(), this);
}

// A canvas torn down without being disabled first (an engine destroyed mid-frame) leaves no trace.
Canvas::~Canvas() {
  ++enabledVersion_;
  std::erase(EnabledList(), this);
}

void Canvas::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("referenceResolution", referenceResolution);
  r.Field("matchWidthOrHeight", matchWidthOrHeight);
  r.Field("sortingOrder", sortingOrder);
  r.Field("aspect", aspect);
  r.Field("constantScaleFactor", constantScaleFactor);
  r.State("scaleFactor", scaleFactor_);
}
