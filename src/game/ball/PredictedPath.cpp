#include "game/ball/PredictedPath.h"

#include "engine/core/Mathf.h"

float PredictedPath::Budget(float pull, float maxDrag) {
  return Mathf::Lerp(kMinBudget, kMaxBudget, maxDrag > 0.f ? pull / maxDrag : 1.f);
}

PredictedPath::Result PredictedPath::Compute(Vec2 ball, Vec2 hook, float maxDrag, float radius, const Cast& cast,
                                             const PickFactor& pick) {
  Result out;
  Compute(ball, hook, maxDrag, radius, cast, pick, out);
  return out;
}

void PredictedPath::Compute(Vec2 ball, Vec2 hook, float maxDrag, float radius, const Cast& cast, const PickFactor& pick,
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

std::vector<Vec3> PredictedPath::LinePoints(const std::vector<Vec2>& points, float spacing) {
  std::vector<Vec3> line;
  if (points.empty()) return line;
  line.reserve(points.size() * 2 - 1);
  for (std::size_t k = 0; k < points.size(); ++k) {
    Vec2 p = points[k];
    if (k > 0) {
      Vec2 back = points[k - 1] - p;
      float length = Vec2::Distance(points[k - 1], p);
      float t = length > 0.f ? Mathf::Clamp01(spacing / (length / spacing)) : 0.f;
      line.push_back(Vec3(p + back * t));
    }
    line.push_back(Vec3(p));
  }
  return line;
}
