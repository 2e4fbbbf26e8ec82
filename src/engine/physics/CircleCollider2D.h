#pragma once
#include "engine/physics/Collider2D.h"

/// A circle; its radius grows with the larger of the object's x and y scale.
class CircleCollider2D final : public Collider2D {
 public:
  /// World units before scale.
  float radius = 0.5f;

  CircleCollider2D() { WatchShape(&radius); }
  void Reflect(Reflector& r) override;

 protected:
  void BuildShapes(const PointMap& toBody, Vec2 scale, const std::function<void(const b2Shape&)>& add) override;
};
