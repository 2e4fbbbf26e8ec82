#pragma once
#include "engine/core/Vec3.h"

/// An axis-aligned box in world units by centre and half size (extents).
struct Bounds {
  Vec3 center;
  Vec3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
  constexpr Vec3 size() const { return extents * 2.f; }
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
  /// Grows the box to hold the point.
  void Encapsulate(Vec2 p);
  constexpr bool Intersects(const Bounds& o) const {
    return min().x <= o.max().x && max().x >= o.min().x && min().y <= o.max().y && max().y >= o.min().y;
  }
};
