#pragma once
#include "engine/physics/CapsuleDirection2D.h"
#include "engine/physics/Collider2D.h"

/// A rectangle with half-round ends; size is the whole capsule, the ends lie along direction.
class CapsuleCollider2D final : public Collider2D {
 public:
  /// Width and height in world units before scale.
  Vec2 size{0.5f, 1.f};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

  void Reflect(Reflector& r) override;

 protected:
  void BuildShapes(const PointMap& toBody, Vec2 scale, const std::function<void(const b2Shape&)>& add) override;
  std::array<float, 4> ShapeKey() const override {
    return {size.x, size.y, static_cast<float>(direction), 0.f};
  }
};
