#pragma once
#include <numbers>

#include "engine/core/Vec2.h"

/// The game's arithmetic helpers: clamping, interpolation, truncation and float comparison.
class Mathf final {
 public:
  static constexpr float PI = std::numbers::pi_v<float>;
  static constexpr float Deg2Rad = PI / 180.f;
  static constexpr float Rad2Deg = 180.f / PI;
  static constexpr float Epsilon = 1.17549435e-38f;

  static constexpr float Clamp01(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }
  static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  /// a + (b - a) * clamp01(t)
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// Where v lies between a and b, clamped to [0, 1]; 0 when a equals b.
  static float InverseLerp(float a, float b, float v);
  /// Cuts towards zero.
  static int Trunc(float v) { return static_cast<int>(v); }
  /// |a - b| below a relative epsilon of 1e-6 or a tiny absolute one.
  static bool Approximately(float a, float b);
  static float MoveTowards(float current, float target, float maxDelta);
  static float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float DeltaAngle(float current, float target);
  /// v / |v|, or the zero vector for a vector of (nearly) zero length.
  static Vec2 Unit(Vec2 v) { return v.normalized(); }
};
