/*
 * Lists the small balls inside a trigger area and has an effector push them out once the area has
 * been occupied for too long. Trigger events add and remove entries, while Update drops destroyed
 * balls, runs one timer shared by the whole list and switches the effector. MovedObjects,
 * MoveReqest and colliderCounter describe the same entries, so they have to change together.
 */
#include "game/ball/MultiballLevelSideCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/Miniballs.h"

HOLESHOT_COMPONENT(MultiballLevelSideCollider);

namespace {
/// The small ball a collider belongs to: its body's object, else its own; null for anything else.
GameObject* SmallBallOf(Collider2D& collider) {
  // The tag is read from the body's object, so a collider on a child object still counts as its
  // ball.
  Rigidbody2D* body = collider.attachedRigidbody();
  GameObject& object = body ? body->gameObject() : collider.gameObject();
  return object.CompareTag("PyramidBalls") ? &object : nullptr;
}
}  // namespace

int MultiballLevelSideCollider::IndexOf(const GameObject& ball) const {
  for (std::size_t i = 0; i < MovedObjects.size(); ++i)
    if (MovedObjects[i].get() == &ball) return static_cast<int>(i);
  return -1;
}

bool MultiballLevelSideCollider::IsListed(const GameObject& ball) const { return IndexOf(ball) >= 0; }

bool MultiballLevelSideCollider::IsPushed(const GameObject& ball) const {
  int i = IndexOf(ball);
  return i >= 0 && MoveReqest[static_cast<std::size_t>(i)];
}

// Erasing the same index from both lists keeps each flag with its ball. Later entries shift down
// by one, so indices taken earlier become stale.
void MultiballLevelSideCollider::RemoveAt(int index) {
  MovedObjects.erase(MovedObjects.begin() + index);
  MoveReqest.erase(MoveReqest.begin() + index);
  --colliderCounter;
}

void MultiballLevelSideCollider::OnTriggerEnter2D(Collider2D& other) {
  GameObject* ball = SmallBallOf(other);
  // A ball with several colliders can enter more than once but takes a single entry.
  if (!ball || IsListed(*ball)) return;
  MovedObjects.emplace_back(ball);
  MoveReqest.push_back(false);
  ++colliderCounter;
}

void MultiballLevelSideCollider::OnTriggerExit2D(Collider2D& other) {
  GameObject* ball = SmallBallOf(other);
  int i = ball ? IndexOf(*ball) : -1;
  if (i < 0) return;
  bool last = i + 1 == static_cast<int>(MovedObjects.size());
  // A pushed ball stays listed here unless it is the last entry: of three pushed balls, index 1 is
  // kept and index 2 is removed.
  if (MoveReqest[static_cast<std::size_t>(i)] && !last) return;
  RemoveAt(i);
}

void MultiballLevelSideCollider::TriggerExit2D(Collider2D& col) {
  GameObject* ball = SmallBallOf(col);
  int i = ball ? IndexOf(*ball) : -1;
  if (i < 0) return;
  ball->layer = 0;
  RemoveAt(i);
}

void MultiballLevelSideCollider::Update() {
  // Balls destroyed inside the pocket (sunk, or removed with their level) no longer count.
  for (int i = static_cast<int>(MovedObjects.size()) - 1; i >= 0; --i)
    if (!MovedObjects[static_cast<std::size_t>(i)]) RemoveAt(i);
  if (AreaEffector2D* area = Area2d.get()) {
    area->gameObject().layer = 0;
    bool push = colliderCounter > 0 && ColliderTimer > TimerDelay;
    // Runs only when the effector goes from off to on, so a ball entering during a push is listed
    // but not marked.
    if (push && !area->enabled()) StartPush();
    area->SetEnabled(push);
    if (push) area->gameObject().layer = kPushLayer;
  }
  // Advanced after the decision above, so this frame's time counts from the next Update. An empty
  // pocket restarts the wait from 0.
  ColliderTimer = colliderCounter > 0 ? ColliderTimer + Time::deltaTime : 0.f;
}

void MultiballLevelSideCollider::StartPush() {
  for (std::size_t i = 0; i < MovedObjects.size(); ++i) {
    MoveReqest[i] = true;
    if (GameObject* ball = MovedObjects[i].get()) ball->layer = Miniballs::kSettledLayer;
  }
}

void MultiballLevelSideCollider::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("Area2d", Area2d);
  r.Field("TimerDelay", TimerDelay);
  r.State("ColliderTimer", ColliderTimer);
  r.State("colliderCounter", colliderCounter);
  r.State("MovedObjects", MovedObjects);
}

void MultiballLevelSideCollider::Describe(ClassBuilder& t) {
  t.Summary("A side pocket of a multi-ball level: pushes small balls out after they have stayed too long.");
}
