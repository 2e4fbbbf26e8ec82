/*
 * Builds a Box2D revolute joint from two world anchors, each converted to its body's local space.
 * The current angle difference becomes the reference, so the joint's angle starts at zero.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(HingeJoint2D);

b2Joint* HingeJoint2D::Create(b2World& world, b2Body& self, b2Body& other, Vec2 worldAnchor, Vec2 worldConnected) {
  b2RevoluteJointDef def;
  def.bodyA = &self;
  def.bodyB = &other;
  def.localAnchorA = self.GetLocalPoint({worldAnchor.x, worldAnchor.y});
  def.localAnchorB = other.GetLocalPoint({worldConnected.x, worldConnected.y});
  def.referenceAngle = other.GetAngle() - self.GetAngle();
  def.collideConnected = enableCollision;
  return world.CreateJoint(&def);
}
