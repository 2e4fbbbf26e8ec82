#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class b2Joint;
class b2World;
class b2Body;
class Rigidbody2D;

/// A constraint between the object's body and another one (or a fixed point in the world when
/// connectedBody is empty). Built at the next physics step after a change.
class Joint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  /// On this body, in its local space.
  Vec2 anchor;
  /// On the connected body in its local space, or a world point without a connected body.
  Vec2 connectedAnchor;
  /// Places connectedAnchor where anchor is when the joint is made.
  bool autoConfigureConnectedAnchor = true;
  /// Whether the two joined bodies still collide with each other.
  bool enableCollision = false;

  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Joint2D() override;

  // --- for the physics module ---
  b2Joint* joint() const { return joint_; }
  /// Builds or rebuilds the Box2D joint when the bodies or anchors changed; updates soft settings.
  void SyncToWorld(b2Body& ground);
  void DestroyJoint();
  void ForgetJoint() { joint_ = nullptr; }

 protected:
  virtual b2Joint* Create(b2World& world, b2Body& self, b2Body& other, Vec2 worldAnchor, Vec2 worldConnected) = 0;
  /// Takes the automatic settings from where the anchors are, the first time the joint is made.
  virtual void Configure(Vec2, Vec2) {}
  /// Settings that can change without rebuilding.
  virtual void Update(b2Joint&) {}

 private:
  b2Joint* joint_ = nullptr;
  b2Body* builtSelf_ = nullptr;
  b2Body* builtOther_ = nullptr;
  Vec2 builtAnchor_, builtConnected_;
  bool builtCollision_ = false;
  bool configured_ = false;
};
