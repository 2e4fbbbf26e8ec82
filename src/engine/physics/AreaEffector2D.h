#pragma once
#include "engine/physics/Effector2D.h"

/// Pushes bodies inside its collider along one direction.
class AreaEffector2D final : public Effector2D {
 public:
  /// Degrees counter-clockwise from +x; relative to the object's rotation unless useGlobalAngle.
  float forceAngle = 0.f;
  bool useGlobalAngle = false;
  /// Newtons.
  float forceMagnitude = 0.f;

  void Reflect(Reflector& r) override;

 protected:
  void ApplyTo(b2Body& body, const Collider2D& source) override;
};
