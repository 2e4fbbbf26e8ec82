#pragma once
#include "engine/physics/Joint2D.h"

/// Pins the anchor of this body to the connected anchor; the body may turn about it.
class HingeJoint2D final : public Joint2D {
 protected:
  b2Joint* Create(b2World& world, b2Body& self, b2Body& other, Vec2 worldAnchor, Vec2 worldConnected) override;
};
