#pragma once
#include "engine/physics/CapsuleDirection2D.h"
#include "engine/physics/Collider2D.h"

/// A rectangle with half-round ends; size is the whole capsule, the ends lie along direction.
class CapsuleCollider2D final : public Collider2D {
 public:
  /// Width and height in world units before scale.
  Vec2 size{0.5f, 1.f};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

  CapsuleCollider2D() { WatchShape(&size.x, &size.y, &direction); }
  void Reflect(Reflector& r) override;

 protected:
  void BuildShapes(const PointMap& toBody, Vec2 scale, const std::function<void(const b2Shape&)>& add) override;
};
