/*
 * Lets a ball push through the leaves at its entry speed and then throws it off. The trigger
 * records the ball's velocity on entry; the collision puts that velocity back, switches the
 * leaves' collider off and starts the delayed throw; the exit forgets the ball and restores the
 * leaves once no ball is left. The throw also raises a static BoxHand flag that a further routine
 * clears. Apart from this, a routine begun in Start shows the hidden crystals when the score
 * reaches the level's target.
 */
#include "game/hazards/Bush.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/level/GameConditions.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/BoxHand.h"

HOLESHOT_COMPONENT(Bush);

void Bush::Start() {
  if (!HidedCrystals) return;
  HidedCrystals->SetActive(false);
  StartRoutine(FinishedGameStarsShow());
}

// The flag is static and not this bush's own, so it is cleared only while a hold of this bush is
// pending.
void Bush::OnDisable() {
  // The routine that would hand the ball back to the box hand ends with the bush.
  if (handHolds_ > 0) BoxHand::otherHandActed = false;
  // The stopped routines no longer reach their own decrement, so the count is reset here.
  handHolds_ = 0;
}

const Bush::TrackedBall* Bush::Tracked(const GameObject& ball) const {
  for (const TrackedBall& t : coollidedVelocityList)
    if (t.ball.get() == &ball) return &t;
  return nullptr;
}

bool Bush::IsTracking(const GameObject& ball) const { return Tracked(ball) != nullptr; }

Collider2D* Bush::LeafCollider() const {
  if (Collider2D* leaves = LeafParticleCollCollision.get()) return leaves;
  return LeafParticleCollCollisionEdge.get();
}

void Bush::SwitchLeaves(bool on) {
  Collider2D* leaves = LeafCollider();
  if (!leaves || leaves->enabled() == on) return;
  // Switching the leaves off ends their contacts at once; those ends say nothing about the outer area.
  switchingLeaves_ = true;
  leaves->SetEnabled(on);
  switchingLeaves_ = false;
}

void Bush::OnTriggerEnter2D(Collider2D& other) {
  GameObject& ball = other.gameObject();
  // A ball already listed keeps its first entry, so a second collider on the same object neither
  // adds it twice nor overwrites its entry velocity.
  if (!ball.CompareTag("PlayerBall") || IsTracking(ball)) return;
  Rigidbody2D* body = other.attachedRigidbody();
  coollidedVelocityList.push_back({&ball, body ? body->velocity() : Vec2()});
}

void Bush::OnTriggerExit2D(Collider2D& other) {
  if (switchingLeaves_) return;
  GameObject* ball = &other.gameObject();
  // Entries whose ball no longer exists go too; otherwise one would keep the list from emptying
  // and the leaves switched off.
  std::erase_if(coollidedVelocityList, [ball](const TrackedBall& t) { return !t.ball || t.ball.get() == ball; });
  // With two balls inside, the first to leave changes nothing; the leaves turn solid again after
  // the second.
  if (coollidedVelocityList.empty()) SwitchLeaves(true);
}

void Bush::OnCollisionEnter2D(Collision2D& collision) {
  GameObject& other = collision.gameObject();
  Rigidbody2D* body = collision.rigidbody();
  if (const TrackedBall* entry = Tracked(other)) {
    // Touching the solid leaves may already have slowed or turned the ball, so the velocity saved
    // at the trigger replaces the current one.
    if (body) body->SetVelocity(entry->velocity);
    SwitchLeaves(false);
    if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play("Grass", false);
    if (collision.contactCount() > 0) BurstLeaves(collision.GetContact(0).point);
  }
  // A ball that is not tracked is thrown as well. The routine takes a reference because the body
  // may be gone when the delay ends.
  if (body && other.CompareTag("PlayerBall")) StartRoutine(DalayedChangeDir(body));
}

void Bush::BurstLeaves(Vec2 at) {
  GameObject* burst = LeafBurstPrefab.get();
  if (!burst) return;
  if (GameObject* copy = Object::Instantiate(*burst, Vec3(at.x, at.y, 0.f), 0.f)) {
    copy->SetActive(true);
    Object::Destroy(copy, kEffectSeconds);
  }
}

Vec2 Bush::ThrowVelocity(Vec2 velocity, float speed, float randomX, float randomY) const {
  Vec2 d = Mathf::Unit(velocity);
  float w = std::clamp(RandomizeDirectSeed, 0.f, 1.f);
  // Each axis is blended by weight w. Heading (1, 0), random (0, 1), w 0.2 and speed 10 give (8,
  // 2), or (7.6, 1.9) with a friction of 0.95. The blend is not brought back to unit length, so
  // the result can differ from the given speed, here about 8.2.
  Vec2 thrown((d.x + (randomX - d.x) * w) * speed, (d.y + (randomY - d.y) * w) * speed);
  return enable_bush_friction ? thrown * forceFrictionCoeff : thrown;
}

Routine Bush::DalayedChangeDir(Ref<Rigidbody2D> body) {
  co_await Seconds(kThrowDelay);
  Rigidbody2D* ball = body.get();
  if (!ball) co_return;
  // The ball's own speed reading; a body without a ball is read directly.
  Ball* player = ball->GetComponent<Ball>();
  float speed = player ? player->VelocityMagnitude : ball->velocity().magnitude();
  float rx = Random::Range(-1.f, 1.f);
  float ry = Random::Range(-1.f, 1.f);
  ball->SetVelocity(ThrowVelocity(ball->velocity(), speed, rx, ry));
  BoxHand::otherHandActed = true;
  StartRoutine(DalayedDeactivateBoxhandHandle());
}

Routine Bush::DalayedDeactivateBoxhandHandle() {
  ++handHolds_;
  co_await Seconds(kThrowDelay);
  --handHolds_;
  BoxHand::otherHandActed = false;
}

Routine Bush::FinishedGameStarsShow() {
  while (true) {
    PlayerStats* stats = LevelObjects::Stats();
    GameConditions* rules = LevelObjects::Rules();
    // Both objects are looked up again each frame, so the wait simply goes on while either is
    // missing. A score equal to the target is enough.
    if (stats && rules && stats->currScore >= rules->pointToLevelFinish) break;
    co_await NextFrame();
  }
  if (GameObject* crystals = HidedCrystals.get()) crystals->SetActive(true);
  co_await Seconds(kEffectSeconds);
  if (ParticleSystem* sparkle = ParticleEffect.get()) sparkle->Stop();
}

void Bush::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("RandomizeDirectSeed", RandomizeDirectSeed);
  r.Field("enable_bush_friction", enable_bush_friction);
  r.Field("forceFrictionCoeff", forceFrictionCoeff);
  r.Field("LeafParticleCollCollision", LeafParticleCollCollision);
  r.Field("LeafParticleCollCollisionEdge", LeafParticleCollCollisionEdge);
  r.Field("LeafBurstPrefab", LeafBurstPrefab);
  r.Field("HidedCrystals", HidedCrystals);
  r.Field("ParticleEffect", ParticleEffect);
}

void Bush::Describe(ClassBuilder& t) {
  t.Method("TrackedCount", &Bush::TrackedCount)
      .Summary("A bush the ball ploughs into, keeping its entry speed, and is thrown off from 0.1 s later.");
}
