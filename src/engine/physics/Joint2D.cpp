/*
 * Keeps one Box2D joint in step with the component's fields. SyncToWorld resolves both bodies,
 * then drops the joint, leaves it in place and calls Update, or rebuilds it through the derived
 * class's Create. Configure runs once in the component's life, before the first Create, and later
 * rebuilds keep what it set.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

void Joint2D::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("connectedBody", connectedBody);
  r.Field("anchor", anchor);
  r.Field("connectedAnchor", connectedAnchor);
  r.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
  r.Field("enableCollision", enableCollision);
}

void Joint2D::OnEnable() {
  if (auto* m = PhysicsModule::Current()) m->Add(this);
}

void Joint2D::OnDisable() {
  DestroyJoint();
  if (auto* m = PhysicsModule::Current()) m->Remove(this);
}

Joint2D::~Joint2D() {
  DestroyJoint();
  if (auto* m = PhysicsModule::Current()) m->Remove(this);
}

void Joint2D::DestroyJoint() {
  if (!joint_) return;
  if (auto* m = PhysicsModule::Current(); m && !m->world().IsLocked()) m->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

void Joint2D::SyncToWorld(b2Body& ground) {
  Rigidbody2D* own = GetComponent<Rigidbody2D>();
  b2Body* self = own ? own->EnsureBody() : nullptr;
  Rigidbody2D* other = connectedBody.get();
  b2Body* otherBody = other ? other->EnsureBody() : &ground;
  // Without a body of its own there is nothing to hold, and Box2D does not allow a joint from a
  // body to itself.
  if (!self || !otherBody || self == otherBody) {
    DestroyJoint();
    return;
  }
  // A joint between two bodies that do not move by forces has nothing to do, and Box2D's solver
  // can break on it; it is made once one of them is dynamic. Its automatic settings are taken now.
  if (self->GetType() != b2_dynamicBody && otherBody->GetType() != b2_dynamicBody) {
    DestroyJoint();
    if (!configured_) {
      configured_ = true;
      b2Vec2 worldAnchor = self->GetWorldPoint({anchor.x, anchor.y});
      if (autoConfigureConnectedAnchor) {
        b2Vec2 local = otherBody->GetLocalPoint(worldAnchor);
        // For the ground the anchor is kept as a world point, yet GetWorldPoint maps it again
        // below; that agrees only while the ground body lies unrotated at the origin.
        connectedAnchor = otherBody == &ground ? Vec2{worldAnchor.x, worldAnchor.y} : Vec2{local.x, local.y};
      }
      b2Vec2 worldConnected = otherBody->GetWorldPoint({connectedAnchor.x, connectedAnchor.y});
      Configure({worldAnchor.x, worldAnchor.y}, {worldConnected.x, worldConnected.y});
    }
    return;
  }
  // The built values are recorded after the automatic anchor has been written, so that write
  // causes no rebuild at the next sync. Moving anchor later does rebuild, but leaves
  // connectedAnchor as it is because configured_ is set.
  if (joint_ && builtSelf_ == self && builtOther_ == otherBody && builtAnchor_ == anchor &&
      builtConnected_ == connectedAnchor && builtCollision_ == enableCollision) {
    Update(*joint_);
    return;
  }
  DestroyJoint();
  b2Vec2 worldAnchor = self->GetWorldPoint({anchor.x, anchor.y});
  // A joint made for the first time finds its connected anchor where its own anchor is.
  if (autoConfigureConnectedAnchor && !configured_) {
    b2Vec2 local = otherBody->GetLocalPoint(worldAnchor);
    connectedAnchor = otherBody == &ground ? Vec2{worldAnchor.x, worldAnchor.y} : Vec2{local.x, local.y};
  }
  b2Vec2 worldConnected = otherBody->GetWorldPoint({connectedAnchor.x, connectedAnchor.y});
  // Configure needs the final connected anchor, and must come before Create so that a derived
  // class can build with the settings it takes here.
  if (!configured_) Configure({worldAnchor.x, worldAnchor.y}, {worldConnected.x, worldConnected.y});
  configured_ = true;
  joint_ = Create(PhysicsModule::Current()->world(), *self, *otherBody, {worldAnchor.x, worldAnchor.y},
                  {worldConnected.x, worldConnected.y});
  // Lets code that holds only the b2Joint find its way back to this component.
  joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
  builtSelf_ = self;
  builtOther_ = otherBody;
  builtAnchor_ = anchor;
  builtConnected_ = connectedAnchor;
  builtCollision_ = enableCollision;
}
