/*
 * Computes angles in degrees and steps between 2D vectors from the arguments alone.
 */
#include "engine/core/Vec2.h"

#include <algorithm>
#include <numbers>

#include "engine/core/Mathf.h"

float Vec2::Angle(Vec2 a, Vec2 b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (denom < 1e-15f) return 0.f;
  // Rounding can push the quotient just past ±1, where acos would return NaN.
  float c = std::clamp(Dot(a, b) / denom, -1.f, 1.f);
  return std::acos(c) * Mathf::Rad2Deg;
}

float Vec2::SignedAngle(Vec2 a, Vec2 b) {
  float sign = (a.x * b.y - a.y * b.x) >= 0.f ? 1.f : -1.f;
  return Angle(a, b) * sign;
}

Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) {
  t = Mathf::Clamp01(t);
  return a + (b - a) * t;
}

Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
  Vec2 d = target - current;
  float m = d.magnitude();
  // The second test keeps the division below away from a zero length.
  if (m <= maxDelta || m < 1e-9f) return target;
  return current + d / m * maxDelta;
}
