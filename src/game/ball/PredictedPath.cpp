/*
 * Turns a pull into a path budget, offers the non-template entry points to the path computation,
 * and converts path vertices into the points of a drawn line.
 */
#include "game/ball/PredictedPath.h"

#include "engine/core/Mathf.h"

// Half a pull gives 1.2 + 0.5 * 11.6 = 7. A maxDrag of 0 or less counts as a full pull, which
// avoids the division.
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
  ComputeInto(ball, hook, maxDrag, radius, cast, pick, out);
}

std::vector<Vec3> PredictedPath::LinePoints(const std::vector<Vec2>& points, float spacing) {
  std::vector<Vec3> line;
  LinePoints(points, spacing, line);
  return line;
}

void PredictedPath::LinePoints(const std::vector<Vec2>& points, float spacing, std::vector<Vec3>& out) {
  out.clear();
  // Must come before the reserve: with no points the unsigned size * 2 - 1 would wrap to a huge
  // number.
  if (points.empty()) return;
  out.reserve(points.size() * 2 - 1);
  for (std::size_t k = 0; k < points.size(); ++k) {
    Vec2 p = points[k];
    if (k > 0) {
      Vec2 back = points[k - 1] - p;
      float length = Vec2::Distance(points[k - 1], p);
      // Coincident vertices get t = 0 instead of a division by zero, and the clamp keeps the extra
      // point on a short segment. Spacing 0.5 on length 2 gives t = 0.125.
      float t = length > 0.f ? Mathf::Clamp01(spacing / (length / spacing)) : 0.f;
      out.push_back(Vec3(p + back * t));
    }
    out.push_back(Vec3(p));
  }
}
