/*
 * Builds a Box2D distance joint and writes the component's settings into it. Create makes the
 * joint and passes it to Update, which sets length, limits, stiffness and damping; Configure may
 * first replace distance with the measured gap between the anchors.
 */
#include "engine/physics/SpringJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(SpringJoint2D);

void SpringJoint2D::Reflect(Reflector& r) {
  Joint2D::Reflect(r);
  r.Field("distance", distance);
  r.Field("autoConfigureDistance", autoConfigureDistance);
  r.Field("frequency", frequency);
  r.Field("dampingRatio", dampingRatio);
}

b2Joint* SpringJoint2D::Create(b2World& world, b2Body& self, b2Body& other, Vec2 worldAnchor, Vec2 worldConnected) {
  b2DistanceJointDef def;
  def.Initialize(&self, &other, {worldAnchor.x, worldAnchor.y}, {worldConnected.x, worldConnected.y});
  def.collideConnected = enableCollision;
  b2Joint* joint = world.CreateJoint(&def);
  Update(*joint);
  return joint;
}

void SpringJoint2D::Configure(Vec2 worldAnchor, Vec2 worldConnected) {
  if (autoConfigureDistance) distance = Vec2::Distance(worldAnchor, worldConnected);
}

void SpringJoint2D::Update(b2Joint& joint) {
  auto& spring = static_cast<b2DistanceJoint&>(joint);
  // Zero and negative distances become b2_linearSlop, so the joint gets a positive length.
  float length = std::max(distance, b2_linearSlop);
  spring.SetLength(length);
  if (frequency <= 0.f) {
    // Without a frequency the spring is a rod of fixed length.
    spring.SetMinLength(length);
    spring.SetMaxLength(length);
    spring.SetStiffness(0.f);
    spring.SetDamping(0.f);
    return;
  }
  // Widens the limits the rod branch may have set; otherwise raising frequency from 0 would leave
  // the joint rigid.
  spring.SetMinLength(0.f);
  spring.SetMaxLength(FLT_MAX);
  float stiffness = 0.f, damping = 0.f;
  // The result depends on both bodies' masses, so it fits the masses at the time of this call.
  b2LinearStiffness(stiffness, damping, frequency, dampingRatio, spring.GetBodyA(), spring.GetBodyB());
  spring.SetStiffness(stiffness);
  spring.SetDamping(damping);
}
