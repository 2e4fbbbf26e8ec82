#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class Collider2D;
class Rigidbody2D;
class Transform;

/// One hit of a ray: world point and surface normal, distance from the origin in world units and
/// fraction of the cast length. Empty (false) when nothing was hit.
struct RaycastHit2D {
  Vec2 point;
  Vec2 normal;
  /// The ray's position at the hit; equals point for rays.
  Vec2 centroid;
  float distance = 0.f;
  float fraction = 0.f;
  Ref<Collider2D> colliderRef;

  Collider2D* collider() const;
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
  explicit operator bool() const { return colliderRef.GetObject() != nullptr; }
};
