/*
 * Float helpers for interpolation, wrapping and comparison; PingPong and DeltaAngle build on
 * Repeat.
 */
#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

float Mathf::InverseLerp(float a, float b, float v) {
  if (a == b) return 0.f;
  return Clamp01((v - a) / (b - a));
}

bool Mathf::Approximately(float a, float b) {
  float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
  return std::fabs(b - a) < tolerance;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }

float Mathf::PingPong(float t, float length) {
  // With length 3, t = 4 stays 4 in the range 0 to 6 and gives 3 - |4 - 3| = 2.
  t = Repeat(t, length * 2.f);
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
  float d = Repeat(target - current, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}
