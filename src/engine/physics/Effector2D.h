#pragma once
#include <vector>

#include "engine/core/Component.h"

class b2Body;
class Collider2D;

/// Applies forces each step to the bodies that touch the object's colliders marked usedByEffector.
class Effector2D : public Component {
 public:
  /// Extra linear drag on the bodies inside, per second (as Rigidbody2D::drag).
  float drag = 0.f;
  float angularDrag = 0.f;

  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Effector2D() override;

  /// Called by the physics module before each step, after FixedUpdate.
  void ApplyForces(float dt);

 protected:
  /// The force on one body inside, given the effector collider it touches.
  virtual void ApplyTo(b2Body& body, const Collider2D& source) = 0;

 private:
  void CollectBodies(std::vector<std::pair<b2Body*, const Collider2D*>>& out) const;
};
