/*
 * Carries x, y and z through componentwise arithmetic and converts to and from Vec2 without a
 * cast. In a mixed sum the left operand decides the result: Vec3 + Vec2 keeps z, Vec2 + Vec3
 * yields a Vec2.
 */
#pragma once
#include <cmath>

#include "engine/core/Vec2.h"

/// A single-precision 3D vector; z orders sprites and keeps the third axis of rotations.
struct Vec3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
  // Leaves z at 0, so a Vec3 that passes through a Vec2 comes back without its z.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}  // NOLINT: implicit like the common engines

  constexpr operator Vec2() const { return {x, y}; }  // NOLINT
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  // Compares exactly, with no tolerance; a NaN component makes a vector unequal to itself.
  constexpr bool operator==(const Vec3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 zero() { return {0.f, 0.f, 0.f}; }
  static constexpr Vec3 one() { return {1.f, 1.f, 1.f}; }
};
