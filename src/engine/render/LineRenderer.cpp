/*
 * Draws a polyline through a list of points, with width and colour blended from start to end by
 * distance travelled. Each draw turns the points into world positions, measures the running
 * length, converts to pixels and hands the result to the mesh, which builds the strip and then
 * draws it. The scratch buffers are members refilled on every draw, so their contents mean nothing
 * between calls.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodBinder.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderView.h"

HOLESHOT_COMPONENT(LineRenderer);

void LineRenderer::SetPositionCount(int count) {
  if (count > kMaxPositions) {
    Log::Error(gameObject().name() + ": LineRenderer: " + std::to_string(count) + " positions asked for, at most " +
               std::to_string(kMaxPositions) + " are kept");
    return;
  }
  // Negative counts become 0. Shrinking drops points from the end; growing keeps the existing
  // ones.
  positions.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vec3{};
}

Vec2 LineRenderer::WorldPoint(std::size_t i) const {
  return useWorldSpace ? Vec2(positions[i]) : transform().TransformPoint(positions[i]);
}

Bounds LineRenderer::bounds() const {
  if (positions.empty()) return Bounds(transform().position(), Vec3{});
  // Starts at the first point, not at a default box, which would pull the origin in.
  Bounds b(WorldPoint(0), Vec3{});
  for (std::size_t i = 1; i < positions.size(); ++i) b.Encapsulate(WorldPoint(i));
  return b;
}

void LineRenderer::Draw(const RenderView& view) {
  if (positions.size() < 2) return;
  // Width and colour follow the distance along the line, as a designer sees them.
  // The buffers are kept between frames: a frame allocates nothing for its lines.
  world_.resize(positions.size());
  along_.assign(positions.size(), 0.f);
  for (std::size_t i = 0; i < positions.size(); ++i) world_[i] = WorldPoint(i);
  for (std::size_t i = 1; i < positions.size(); ++i)
    along_[i] = along_[i - 1] + Vec2::Distance(world_[i - 1], world_[i]);
  // When all points coincide the length is 0; dividing by 1 instead keeps t at 0 rather than NaN.
  float total = along_.back() > 0.f ? along_.back() : 1.f;
  points_.clear();
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // Points at distances 0, 3 and 10 get t = 0, 0.3 and 1, so widths 1 to 2 give 1.3 in the
    // middle. The closing segment of a loop is not counted: it blends from the end values back to
    // the start.
    float t = along_[i] / total;
    float width = (startWidth + (endWidth - startWidth) * t) * view.pixelsPerUnit;
    points_.push_back({view.ToPixels(world_[i]), std::max(0.f, width), Color::Lerp(startColor, endColor, t)});
  }
  // Points are in pixels, so a view change that moves them on screen also rebuilds the strip.
  mesh_.Build(points_, loop, view.viewport);
  mesh_.Draw(*view.graphics);
}

void LineRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("positions", positions);
  r.Field("useWorldSpace", useWorldSpace);
  r.Field("startWidth", startWidth);
  r.Field("endWidth", endWidth);
  r.Field("startColor", startColor);
  r.Field("endColor", endColor);
  r.Field("loop", loop);
  r.Property<int>(
      "positionCount", [this] { return positionCount(); }, [this](int n) { SetPositionCount(n); }, FieldFlags::State,
      FieldRange{0, kMaxPositions});
}

void LineRenderer::Describe(ClassBuilder& t) {
  t.Summary("A polyline of varying width and colour.");
  t.Method("SetPosition", &LineRenderer::SetPosition);
  t.Method("GetPosition", &LineRenderer::GetPosition);
  t.Method("SetPositionCount", &LineRenderer::SetPositionCount).ArgRange(0, {0, kMaxPositions});
}
