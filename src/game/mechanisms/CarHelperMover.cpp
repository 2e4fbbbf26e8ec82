#include "game/mechanisms/CarHelperMover.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

HOLESHOT_COMPONENT(CarHelperMover);

void CarHelperMover::Start() {
  GameObject* car = DynamicsObject.get();
  Rigidbody2D* body = car ? car->GetComponent<Rigidbody2D>() : nullptr;
  BallRigidBody = body;
  if (body) {
    body->SetIsKinematic(true);
    body->SetPosition(transform().position());
  }
  HelperObject::Start();
  if (car) {
    auto* own = GetComponent<BoxCollider2D>();
    auto* carBox = car->GetComponent<BoxCollider2D>();
    if (own && carBox) Physics2D::IgnoreCollision(carBox, own);
    car->transform().SetParent(nullptr);
  }
}

void CarHelperMover::KickActivateThis() {
  forceRunning = false;
  move_cancelled = false;
  HelperObject::KickActivateThis();
}

void CarHelperMover::Update() {
  HelperObject::Update();
  HoldBodyAtAnchor();
  // The pull goes on after the anchor has stopped, until the body has settled at the destination:
  // left alone there, it would coast on and might still be moving when the anchor goes home.
  if (!Started_move && !forceRunning) return;
  if (Started_move && !forceRunning && !move_cancelled) {
    Vec3 anchor = transform().position();
    oldYposObj = anchor.y;
    oldXPos = anchor.x;
    targetPos = anchor.x + selectedMovePosition * DirMove.x;
    // A run that was cut short by a kick is replaced, not doubled.
    StopRoutine(force_);
    force_ = StartRoutine(ForceRun());
  }
  if (!move_cancelled) Pull();
}

void CarHelperMover::HoldBodyAtAnchor() {
  Rigidbody2D* body = BallRigidBody.get();
  if (!body || !Mathf::Approximately(currentMovePosition, 0.f)) return;
  Vec3 anchor = transform().position();
  if (Mathf::Approximately(body->position().x, anchor.x)) return;
  body->SetPosition(anchor);
  body->freezeRotation = true;
  body->SetRotation(0.f);
  // Back home the car is parked: a run still going (a body thrown back by the ball) ends here.
  if (forceRunning) {
    StopRoutine(force_);
    forceRunning = false;
    body->SetIsKinematic(true);
  }
}

void CarHelperMover::Pull() {
  Rigidbody2D* body = BallRigidBody.get();
  if (!body) return;
  float bodyX = body->position().x;
  if ((targetPos - bodyX) * DirMove.x > 0.f) {
    body->drag = kPullDrag;
    body->AddForce(Vec2((transform().position().x - bodyX) * force_strength * Time::deltaTime, 0.f));
  } else {
    body->drag = kArrivedDrag;
    Log::Info("Target point reached!");
  }
}

Routine CarHelperMover::ForceRun() {
  forceRunning = true;
  if (Rigidbody2D* body = BallRigidBody.get()) {
    body->freezeRotation = false;
    body->SetIsKinematic(false);
    body->drag = kPullDrag;
  }
  for (;;) {
    Rigidbody2D* body = BallRigidBody.get();
    if (!body) break;
    // The distance is measured along the run, so that a car running to the left stops as well.
    float moved = (body->position().x - oldXPos) * Mathf::Sign(DirMove.x);
    if (std::fabs(body->velocity().x) <= MinSpeedValToStop && moved >= MinSpeedValToStop) {
      body->SetIsKinematic(true);
      break;
    }
    body->SetVelocity(Vec2(body->velocity().x, 0.f));
    Vec3 anchor = transform().position();
    transform().SetPosition(Vec3(anchor.x, oldYposObj, 0.f));
    co_await NextFrame();
  }
  forceRunning = false;
}

void CarHelperMover::CollisionEnter2D(Collision2D& col) {
  Collider2D* other = col.collider();
  if (!other || !other->CompareTag("PlayerBall")) return;
  move_cancelled = true;
  Log::Info("CarObject: collided with ball");
  if (Rigidbody2D* body = BallRigidBody.get()) body->SetVelocity(Vec2(-body->velocity().x, 0.f));
}

void CarHelperMover::Reflect(Reflector& r) {
  HelperObject::Reflect(r);
  r.Field("DynamicsObject", DynamicsObject);
  r.Field("force_strength", force_strength);
  r.Field("MinSpeedValToStop", MinSpeedValToStop);
  r.State("BallRigidBody", BallRigidBody);
  r.State("oldYposObj", oldYposObj);
  r.State("oldXPos", oldXPos);
  r.State("targetPos", targetPos);
  r.State("move_cancelled", move_cancelled);
  r.State("forceRunning", forceRunning);
}

void CarHelperMover::Describe(ClassBuilder& t) {
  DescribeHelper(t);
  t.Summary("A car on a rail, started by its lever; its body is pulled after the moving anchor.");
}
