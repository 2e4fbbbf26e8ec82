#pragma once
// A copy of the engine's Box2D world as plain Box2D: the same bodies, shapes, masses, velocities,
// joints and world settings, with no contact listener and no contact filter of ours. The layer
// matrix and the ignored pairs, which our filter applies, become Box2D's own category, mask and
// group bits, so that the copy makes the same contacts. The fair pair of what the engine does.
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"

class BareWorld final {
 public:
  /// What a bare fixture stands for: the game's collider, read only when the copy is made.
  struct Tag {
    int layer = 0;
    bool usedByEffector = false;
    bool placefield = false;
    const Collider2D* collider = nullptr;
    const GameObject* object = nullptr;
    const Rigidbody2D* body = nullptr;
  };

  explicit BareWorld(PhysicsModule& module) : world_(module.world().GetGravity()) {
    b2World& from = module.world();
    world_.SetAllowSleeping(from.GetAllowSleeping());
    world_.SetWarmStarting(from.GetWarmStarting());
    world_.SetContinuousPhysics(from.GetContinuousPhysics());
    world_.SetSubStepping(from.GetSubStepping());
    AssignLayerBits(module);
    std::unordered_map<const b2Body*, b2Body*> bodies;
    // Box2D lists the newest body first: created in the original order, the copy's lists match.
    std::vector<b2Body*> order;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) order.insert(order.begin(), b);
    for (b2Body* b : order) bodies[b] = CopyBody(*b, module);
    std::vector<b2Joint*> joints;
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) joints.insert(joints.begin(), j);
    for (b2Joint* j : joints) CopyJoint(*j, bodies);
  }

  b2World& world() { return world_; }
  const Tag& TagOf(b2Fixture* f) const { return tags_[static_cast<std::size_t>(f->GetUserData().pointer)]; }
  int skippedJoints() const { return skippedJoints_; }

 private:
  b2Body* CopyBody(b2Body& b, PhysicsModule& module) {
    b2BodyDef def;
    def.type = b.GetType();
    def.position = b.GetPosition();
    def.angle = b.GetAngle();
    def.linearVelocity = b.GetLinearVelocity();
    def.angularVelocity = b.GetAngularVelocity();
    def.linearDamping = b.GetLinearDamping();
    def.angularDamping = b.GetAngularDamping();
    def.allowSleep = b.IsSleepingAllowed();
    def.awake = b.IsAwake();
    def.fixedRotation = b.IsFixedRotation();
    def.bullet = b.IsBullet();
    def.enabled = b.IsEnabled();
    def.gravityScale = b.GetGravityScale();
    b2Body* copy = world_.CreateBody(&def);
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.insert(fixtures.begin(), f);
    for (b2Fixture* f : fixtures) CopyFixture(*f, *copy, module);
    if (b.GetType() == b2_dynamicBody) {
      b2MassData mass;
      b.GetMassData(&mass);
      copy->SetMassData(&mass);
    }
    return copy;
  }

  void CopyFixture(b2Fixture& f, b2Body& to, PhysicsModule& module) {
    b2FixtureDef def;
    def.shape = f.GetShape();
    def.density = f.GetDensity();
    def.friction = f.GetFriction();
    def.restitution = f.GetRestitution();
    def.restitutionThreshold = f.GetRestitutionThreshold();
    def.isSensor = f.IsSensor();
    const auto* c = reinterpret_cast<const Collider2D*>(f.GetUserData().pointer);
    Tag tag;
    if (c)
      tag = {c->gameObject().layer, c->usedByEffector,     c->gameObject().CompareTag("Placefield"), c,
             &c->gameObject(),      c->attachedRigidbody()};
    def.filter = FilterOf(tag, module);
    def.userData.pointer = tags_.size();
    tags_.push_back(tag);
    to.CreateFixture(&def);
  }

  void CopyJoint(b2Joint& j, const std::unordered_map<const b2Body*, b2Body*>& bodies) {
    b2Body* a = bodies.at(j.GetBodyA());
    b2Body* b = bodies.at(j.GetBodyB());
    if (j.GetType() == e_distanceJoint) {
      auto& d = static_cast<b2DistanceJoint&>(j);
      b2DistanceJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.localAnchorA = d.GetLocalAnchorA();
      def.localAnchorB = d.GetLocalAnchorB();
      def.length = d.GetLength();
      def.minLength = d.GetMinLength();
      def.maxLength = d.GetMaxLength();
      def.stiffness = d.GetStiffness();
      def.damping = d.GetDamping();
      def.collideConnected = d.GetCollideConnected();
      world_.CreateJoint(&def);
    } else if (j.GetType() == e_revoluteJoint) {
      auto& r = static_cast<b2RevoluteJoint&>(j);
      b2RevoluteJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.localAnchorA = r.GetLocalAnchorA();
      def.localAnchorB = r.GetLocalAnchorB();
      def.referenceAngle = r.GetReferenceAngle();
      def.enableLimit = r.IsLimitEnabled();
      def.lowerAngle = r.GetLowerLimit();
      def.upperAngle = r.GetUpperLimit();
      def.enableMotor = r.IsMotorEnabled();
      def.motorSpeed = r.GetMotorSpeed();
      def.maxMotorTorque = r.GetMaxMotorTorque();
      def.collideConnected = r.GetCollideConnected();
      world_.CreateJoint(&def);
    } else {
      ++skippedJoints_;
    }
  }

  // The layers in use get one category bit each (Box2D has 16); a layer's mask holds the bits of
  // the layers it collides with in the module's matrix.
  void AssignLayerBits(PhysicsModule& module) {
    for (b2Body* b = module.world().GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (const auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer))
          bits_.emplace(c->gameObject().layer, 0);
    int next = 0;
    for (auto& [layer, bit] : bits_) bit = next < 16 ? 1 << next++ : 0xFFFF;
    // Ignored pairs: a group of their own, one pair at a time (a pair never collides in a group < 0).
    std::vector<b2Fixture*> all;
    for (b2Body* b = module.world().GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) all.push_back(f);
    int16 group = -1;
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t k = i + 1; k < all.size(); ++k) {
        const auto* a = reinterpret_cast<const Collider2D*>(all[i]->GetUserData().pointer);
        const auto* b = reinterpret_cast<const Collider2D*>(all[k]->GetUserData().pointer);
        if (a && b && a != b && module.PairIgnored(a, b) && !groups_.count(a) && !groups_.count(b)) {
          groups_[a] = groups_[b] = group--;
        }
      }
  }

  b2Filter FilterOf(const Tag& tag, PhysicsModule& module) const {
    b2Filter filter;
    if (!tag.collider) return filter;
    filter.categoryBits = static_cast<uint16>(bits_.at(tag.layer));
    filter.maskBits = 0;
    for (auto& [layer, bit] : bits_)
      if (module.LayersCollide(tag.layer, layer)) filter.maskBits |= static_cast<uint16>(bit);
    if (auto it = groups_.find(tag.collider); it != groups_.end()) filter.groupIndex = it->second;
    return filter;
  }

  b2World world_;
  std::map<int, int> bits_;
  std::unordered_map<const Collider2D*, int16> groups_;
  std::vector<Tag> tags_;
  int skippedJoints_ = 0;
};
