/*
 * Lays timestamped points behind a moving object and draws them as one strip whose width and
 * colour change with age. LateUpdate drops expired points, then appends the current position, so
 * points_ stays ordered oldest first, which both expiry and drawing rely on. Draw refills drawn_
 * with pixel-space points and rebuilds mesh_ from them on each call.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/MethodBinder.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderView.h"

HOLESHOT_COMPONENT(TrailRenderer);

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::OnEnable() {
  // A trail switched back on starts where the object is now, not where it was long ago.
  points_.clear();
}

void TrailRenderer::DropExpired(double now) {
  // Birth times only grow along points_, so everything before the first living point has expired.
  // If none is alive, the search gives end() and the erase empties the list.
  auto alive = std::find_if(points_.begin(), points_.end(), [&](const TrailPoint& p) { return now - p.born < time; });
  points_.erase(points_.begin(), alive);
}

void TrailRenderer::LateUpdate() {
  double now = Time::timeExact;
  DropExpired(now);
  if (!emitting) return;
  Vec2 here = transform().position();
  if (points_.empty() || Vec2::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
  Bounds b(transform().position(), Vec3{});
  for (auto& p : points_) b.Encapsulate(p.position);
  return b;
}

void TrailRenderer::Draw(const RenderView& view) {
  // Written as a negated comparison so that a NaN time is refused too; age divides by it below.
  if (points_.empty() || !(time > 0.f)) return;
  double now = Time::timeExact;
  drawn_.clear();
  auto add = [&](Vec2 world, double born) {
    // With time 2, a point born 0.5 s ago has age 0.25; widths 0.1 to 0 then give 0.075 world
    // units.
    float age = std::clamp(static_cast<float>((now - born) / time), 0.f, 1.f);
    float width = std::max(0.f, startWidth + (endWidth - startWidth) * age) * view.pixelsPerUnit;
    drawn_.push_back({view.ToPixels(world), width, Color::Lerp(startColor, endColor, age)});
  };
  // Newest first, so the strip runs from the object back along its path.
  if (emitting) add(transform().position(), now);
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, it->born);
  mesh_.Build(drawn_, false, view.viewport);
  mesh_.Draw(*view.graphics);
}

void TrailRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("time", time);
  r.Field("startWidth", startWidth);
  r.Field("endWidth", endWidth);
  r.Field("startColor", startColor);
  r.Field("endColor", endColor);
  r.Field("minVertexDistance", minVertexDistance);
  r.Field("emitting", emitting);
  r.Property<int>(
      "positionCount", [this] { return positionCount(); }, [](int) {});
}

void TrailRenderer::Describe(ClassBuilder& t) {
  t.Summary("A fading trail behind a moving object.");
  t.Method("Clear", &TrailRenderer::Clear);
}
