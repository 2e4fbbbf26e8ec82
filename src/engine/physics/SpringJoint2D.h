#pragma once
#include "engine/physics/Joint2D.h"

/// A spring that keeps the anchors at distance; frequency 0 makes it a rigid rod.
class SpringJoint2D final : public Joint2D {
 public:
  /// World units between the anchors at rest.
  float distance = 1.f;
  /// Sets distance from where the anchors are when the joint is made.
  bool autoConfigureDistance = true;
  /// Oscillations per second.
  float frequency = 1.f;
  /// 0 bounces forever, 1 settles without overshoot.
  float dampingRatio = 0.f;

  /// A spring hangs from the connected body's centre unless told otherwise.
  SpringJoint2D() { autoConfigureConnectedAnchor = false; }

  void Reflect(Reflector& r) override;

 protected:
  b2Joint* Create(b2World& world, b2Body& self, b2Body& other, Vec2 worldAnchor, Vec2 worldConnected) override;
  void Configure(Vec2 worldAnchor, Vec2 worldConnected) override;
  void Update(b2Joint& joint) override;
};
