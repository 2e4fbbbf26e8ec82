#pragma once
#include "engine/core/Vec2.h"

/// One point of a collision, in world units. The normal points from the other collider towards
/// the receiving one.
struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;
  /// Negative while the shapes overlap.
  float separation = 0.f;
  /// Velocity of the other body relative to the receiving one at this point, units per second.
  Vec2 relativeVelocity;
};
