#pragma once
#include <cmath>

/// A single-precision 2D vector in world units (or pixels, where stated).
struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  /// Unit vector, or zero for a vector of (nearly) zero length.
  Vec2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  /// Reflects a direction off a surface with the given unit normal.
  static constexpr Vec2 Reflect(Vec2 d, Vec2 n) { return d - n * (2.f * Dot(d, n)); }
  /// Unsigned angle between two vectors, in degrees.
  static float Angle(Vec2 a, Vec2 b);
  /// Signed angle from a to b, in degrees, counter-clockwise positive.
  static float SignedAngle(Vec2 a, Vec2 b);
  static Vec2 Lerp(Vec2 a, Vec2 b, float t);
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta);
  static constexpr Vec2 zero() { return {0.f, 0.f}; }
  static constexpr Vec2 one() { return {1.f, 1.f}; }
  static constexpr Vec2 up() { return {0.f, 1.f}; }
  static constexpr Vec2 down() { return {0.f, -1.f}; }
  static constexpr Vec2 left() { return {-1.f, 0.f}; }
  static constexpr Vec2 right() { return {1.f, 0.f}; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
