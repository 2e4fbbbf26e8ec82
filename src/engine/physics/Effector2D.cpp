/*
 * Registers an effector with the physics module while it is enabled and, in ApplyForces, acts on
 * the dynamic bodies touching its marked colliders. CollectBodies reads Box2D's existing contact
 * lists, so it sees contacts found by earlier collision updates. Each body gets ApplyTo first and
 * the two drags after it, so the drag also damps any velocity ApplyTo has just set.
 */
#include "engine/physics/Effector2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"

void Effector2D::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("drag", drag);
  r.Field("angularDrag", angularDrag);
}

void Effector2D::OnEnable() {
  if (auto* m = PhysicsModule::Current()) m->Add(this);
}

void Effector2D::OnDisable() {
  if (auto* m = PhysicsModule::Current()) m->Remove(this);
}

Effector2D::~Effector2D() {
  if (auto* m = PhysicsModule::Current()) m->Remove(this);
}

void Effector2D::CollectBodies(std::vector<std::pair<b2Body*, const Collider2D*>>& out) const {
  for (const Collider2D* c : gameObject().GetComponents<Collider2D>()) {
    if (!c->usedByEffector || !c->enabled()) continue;
    for (b2Fixture* f : c->fixtures()) {
      // The contact list belongs to the whole body, so contacts of its other fixtures turn up here
      // too; those leave other null below.
      for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* contact = e->contact;
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* other = contact->GetFixtureA() == f   ? contact->GetFixtureB()
                           : contact->GetFixtureB() == f ? contact->GetFixtureA()
                                                         : nullptr;
        // Effectors move bodies by their solid shapes, never through triggers.
        if (!other || other->IsSensor() || other->GetBody()->GetType() != b2_dynamicBody) continue;
        b2Body* body = other->GetBody();
        // A body touching through several fixtures is listed once, with the first collider found,
        // so its force is not multiplied.
        if (std::none_of(out.begin(), out.end(), [body](auto& p) { return p.first == body; }))
          out.emplace_back(body, c);
      }
    }
  }
}

void Effector2D::ApplyForces(float dt) {
  std::vector<std::pair<b2Body*, const Collider2D*>> inside;
  CollectBodies(inside);
  for (auto& [body, source] : inside) {
    ApplyTo(*body, *source);
    // Dividing by 1 + dt * drag can't reverse the motion, however large the drag: dt 0.02 and drag
    // 5 keep 1 / 1.1, about 91%.
    if (drag > 0.f) body->SetLinearVelocity((1.f / (1.f + dt * drag)) * body->GetLinearVelocity());
    if (angularDrag > 0.f) body->SetAngularVelocity(body->GetAngularVelocity() / (1.f + dt * angularDrag));
  }
}
