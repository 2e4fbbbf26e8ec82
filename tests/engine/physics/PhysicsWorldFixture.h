/*
 * Supplies the shared ground for the physics tests: a fixture that resets global physics settings,
 * builders for simple objects, and a probe component that records callbacks. Ball() and Wall()
 * attach a probe to what they build, so a test can step the world and then read CallLog() to learn
 * who met whom and in what order. The log is shared by the objects of a test and emptied in
 * SetUp(). Make() gives a bare object without a probe for tests that assemble their own.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

/// Writes every physics and pointer callback of its object to CallLog() as "self:Event:other",
/// and keeps the last collision it saw.
class ContactProbe final : public Component {
 public:
  // Written only when a collision begins, so these keep the values of the latest contact after the
  // bodies part.
  Vec2 lastNormal;
  Vec2 lastRelativeVelocity;
  Vec2 lastPoint;
  int lastContactCount = 0;

  void OnCollisionEnter2D(Collision2D& c) override {
    Note("CollisionEnter", c.gameObject().name());
    lastContactCount = c.contactCount();
    // A collision may arrive with no contact points. The normal and point then keep their earlier
    // values, while the count and relative velocity are still updated.
    if (c.contactCount() > 0) {
      lastNormal = c.GetContact(0).normal;
      lastPoint = c.GetContact(0).point;
    }
    lastRelativeVelocity = c.relativeVelocity;
  }
  void OnCollisionExit2D(Collision2D& c) override { Note("CollisionExit", c.gameObject().name()); }
  void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other.gameObject().name()); }
  void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other.gameObject().name()); }
  void OnMouseDown() override { Note("MouseDown", ""); }
  void OnMouseUp() override { Note("MouseUp", ""); }

 private:
  // Builds entries such as "ball:CollisionEnter:ground". Pointer events have no partner and pass
  // an empty name, which drops the last colon and gives "a:MouseDown". Tests compare these strings
  // exactly, so a change of format breaks them.
  void Note(const char* what, const std::string& other) {
    CallLog().push_back(gameObject().name() + ":" + what + (other.empty() ? "" : ":" + other));
  }
};

/// A headless engine with physics; one frame of 0.02 s is exactly one physics step.
class PhysicsWorldFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    CallLog().clear();
    Time::timeScale = 1.f;
    Physics2D::queriesHitTriggers = true;
    Physics2D::queriesStartInColliders = true;
  }
  // These settings are static and would outlive the test, so they are put back before the engine
  // is taken down.
  void TearDown() override {
    Time::timeScale = 1.f;
    Physics2D::queriesHitTriggers = true;
    Physics2D::queriesStartInColliders = true;
    EngineFixture::TearDown();
  }

  // Each frame lasts exactly one fixed step, so n frames advance physics n times. This depends on
  // timeScale being 1, as SetUp() leaves it.
  void Steps(int n) { Frames(n, Time::fixedDeltaTime); }

 public:
  // The builders are public and static so that free functions in the tests can use them without a
  // fixture object.
  static GameObject* Make(const std::string& name, Vec2 position) {
    GameObject* g = GameObject::Create(name);
    g->transform().localPosition = {position.x, position.y, 0.f};
    return g;
  }
  /// A circle with a body of the given type.
  static Rigidbody2D* Ball(const std::string& name, Vec2 position, float radius = 0.5f,
                           RigidbodyType2D type = RigidbodyType2D::Dynamic, bool trigger = false) {
    GameObject* g = Make(name, position);
    auto* c = g->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = trigger;
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->bodyType = type;
    g->AddComponent<ContactProbe>();
    return rb;
  }
  /// A box without a body of its own (it stands still in the world).
  static BoxCollider2D* Wall(const std::string& name, Vec2 position, Vec2 size, bool trigger = false) {
    GameObject* g = Make(name, position);
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    g->AddComponent<ContactProbe>();
    return box;
  }
  // Returns a copy, so the result does not change if more callbacks are logged later.
  static std::vector<std::string> Log() { return CallLog(); }
};
