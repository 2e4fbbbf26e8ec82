#pragma once
#include "engine/physics/Effector2D.h"
#include "engine/physics/EffectorForceMode2D.h"

/// Pushes bodies away from the centre of its collider (or pulls them in, with a negative magnitude).
class PointEffector2D final : public Effector2D {
 public:
  /// Newtons; negative pulls towards the centre.
  float forceMagnitude = 0.f;
  EffectorForceMode2D forceMode = EffectorForceMode2D::Constant;
  /// Multiplies the distance used by the inverse force modes (which hold their force within one
  /// scaled unit of the centre).
  float distanceScale = 1.f;

  void Reflect(Reflector& r) override;

 protected:
  void ApplyTo(b2Body& body, const Collider2D& source) override;
};
