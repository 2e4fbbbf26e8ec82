#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

/// How far the game's numbers for places may go. Every coordinate, size, offset and scale (each
/// component of a vector) lies within ±kMaxCoordinate: scene files and the scenario runner are
/// refused anything else, and the physics world clamps what game code computes beyond it. Box2D
/// asserts on numbers far outside its working range, and a float at 1e6 still resolves 1/16 unit.
class WorldLimits final {
 public:
  static constexpr float kMaxCoordinate = 1e6f;

  static bool Contains(float v) { return std::fabs(v) <= kMaxCoordinate; }  // false for NaN too
  static bool Contains(Vec2 v) { return Contains(v.x) && Contains(v.y); }
  static bool Contains(Vec3 v) { return Contains(v.x) && Contains(v.y) && Contains(v.z); }
  /// The nearest value within the bounds; a NaN becomes 0.
  static float Clamp(float v) { return std::isnan(v) ? 0.f : std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }
  static Vec2 Clamp(Vec2 v) { return {Clamp(v.x), Clamp(v.y)}; }
};
