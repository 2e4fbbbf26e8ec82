#pragma once
#include <functional>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/physics/RaycastHit2D.h"

/// The geometry of the aiming aid: a launch ray reflected off what it meets, drawn as far as a
/// budget that grows with the pull allows. Pure arithmetic over a ray cast given by the caller.
class PredictedPath final {
 public:
  /// The nearest acceptable hit of a ray (empty when none); `first` is true for the launch ray,
  /// which also skips placing fields.
  using Cast = std::function<RaycastHit2D(Vec2 origin, Vec2 direction, float distance, bool first)>;
  /// One of the three shimmer factors, 0..2.
  using PickFactor = std::function<int()>;

  struct Result {
    /// Vertices, the start first; empty when the launch ray meets nothing.
    std::vector<Vec2> points;
    /// Length along the path at each vertex as a fraction of the whole.
    std::vector<float> percents;
    /// Length of the path, world units.
    float totalDistance = 0.f;
  };

  /// At most this many reflections.
  static constexpr int kMaxReflections = 30;
  /// The budget of an unpulled ball: no reflection fits in it.
  static constexpr float kMinBudget = 1.2f;
  static constexpr float kMaxBudget = 12.8f;
  /// The shimmer factors applied to the next segment's length.
  static constexpr float kFactors[3] = {0.19461221f, 0.241217f, 0.2487106f};

  /// The budget of a pull of `pull` world units out of `maxDrag`.
  static float Budget(float pull, float maxDrag);
  /// The path of a ball at `ball` (radius `radius`) launched towards `hook`.
  static Result Compute(Vec2 ball, Vec2 hook, float maxDrag, float radius, const Cast& cast, const PickFactor& pick);
  /// The same, into `out`, whose lists keep their memory from one path to the next.
  static void Compute(Vec2 ball, Vec2 hook, float maxDrag, float radius, const Cast& cast, const PickFactor& pick,
                      Result& out);
  /// The same, for any callables of those signatures: the ball's own path calls its cast directly
  /// rather than through a function object at every ray.
  template <class CastFn, class PickFn>
  static void ComputeInto(Vec2 ball, Vec2 hook, float maxDrag, float radius, CastFn& cast, PickFn& pick, Result& out);
  /// The drawn line: before every vertex but the first, an extra point `spacing` along the segment
  /// back towards the previous vertex (2n - 1 points for n vertices).
  static std::vector<Vec3> LinePoints(const std::vector<Vec2>& points, float spacing);
  /// The same, into `out`, which keeps its memory from one line to the next.
  static void LinePoints(const std::vector<Vec2>& points, float spacing, std::vector<Vec3>& out);
};

template <class CastFn, class PickFn>
void PredictedPath::ComputeInto(Vec2 ball, Vec2 hook, float maxDrag, float radius, CastFn& cast, PickFn& pick,
                                Result& out) {
  out.points.clear();
  out.percents.clear();
  out.totalDistance = 0.f;
  Vec2 u = Mathf::Unit(hook - ball);
  float budget = Budget(Vec2::Distance(hook, ball), maxDrag);
  RaycastHit2D hit = cast(ball, u, 1000.f, true);
  if (!hit) return;
  out.points.push_back(ball);
  out.percents.push_back(0.f);

  Vec2 prev = ball;
  bool found = true;
  for (int i = 0; budget > kMinBudget && hit && found && i < kMaxReflections; ++i) {
    Vec2 contact = hit.centroid - Mathf::Unit(hit.centroid - prev) * radius;
    Vec2 d = Vec2::Reflect(Mathf::Unit(contact - prev), hit.normal);
    RaycastHit2D next = cast(contact, d, 1000.f, false);
    found = static_cast<bool>(next);
    if (found) hit = next;
    // The next segment's length, shimmered, decides how much of this one is drawn.
    float segment = hit.distance * kFactors[pick()];
    budget *= 0.95f;
    Vec2 last = out.points.back();
    Vec2 q = contact;
    if (segment > budget)
      q = last + Mathf::Unit(contact - last) * ((1.f - (segment - budget) / segment) * Vec2::Distance(last, contact));
    out.totalDistance += Vec2::Distance(last, q);
    out.percents.push_back(out.totalDistance);
    out.points.push_back(q);
    budget /= segment + 1.f;
    prev = contact;
  }
  // A path of one vertex has no length: its fractions stay 0 rather than 0 / 0.
  if (out.totalDistance > 0.f)
    for (float& p : out.percents) p /= out.totalDistance;
}
