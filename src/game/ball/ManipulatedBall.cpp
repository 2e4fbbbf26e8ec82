/*
 * Runs a big ball from following the pointer, through placing and dragging, to its fade-out, and
 * bends the flight of a player's ball that hits it. The enabled state of the solid collider
 * chooses the mode: while it is off, Update moves the ball to the pointer, and Place or the end of
 * a drag switches it on. Place starts the life routine, which ends in FadeAway, and a fire can
 * start that fade early. FadeAway raises a flag and waits while Update advances the fade. A hit
 * first speeds up a slow ball, then tries the mission targets, then holes and other big balls.
 */
#include "game/ball/ManipulatedBall.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Touchable.h"
#include "game/hazards/PlayerManipulatedSnails.h"
#include "game/hazards/TriggeredMissionArea.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/tooltips/tooltipEvent.h"

HOLESHOT_COMPONENT(ManipulatedBall);

namespace {
// Physics layers whose objects never make a spot occupied (place helpers, tooltip areas).
constexpr int kPlaceHelpersLayer = 12;
constexpr int kTooltipsLayer = 16;
// Seconds between the contact and DelayedSteer's change of direction.
constexpr float kSteerDelay = 0.1f;
// The hole must not lie behind the big ball, seen from the contact.
constexpr float kHoleSide = 0.2f;
constexpr float kHoleBlend = 0.5f;
// The ball must move at least roughly towards the delayed steer's target.
constexpr float kRoughlyTowards = -0.1f;
// How far the delayed aim point lies from the straight-on point (0) towards the real target (1).
constexpr float kAimShare = 0.73f;
// Another big ball is preferred to a plain ten within this multiple of the hole's weighted
// distance: a hole weighted 2 lets a big ball win up to 3 away.
constexpr float kBigBallLimit = 1.5f;
const Color kFree{0.35f, 0.9f, 0.4f, 0.6f};
const Color kTaken{0.95f, 0.3f, 0.3f, 0.6f};

Vec2 Flat(Vec3 p) { return {p.x, p.y}; }

// Replaces the direction and keeps the speed, so a boost applied earlier in the same hit is
// carried over.
void Turn(Rigidbody2D& body, Vec2 target) {
  Vec2 v = body.velocity();
  body.SetVelocity(Mathf::Unit(target - body.position()) * v.magnitude());
}

// Mixes the velocities as vectors, so the speed drops when the directions differ: (4, 0) blended
// by 0.5 with an aim straight up gives (2, 2), a speed of about 2.8.
void Blend(Rigidbody2D& body, Vec2 target, float m) {
  Vec2 v = body.velocity();
  Vec2 aimed = Mathf::Unit(target - body.position()) * v.magnitude();
  body.SetVelocity(v + (aimed - v) * Mathf::Clamp01(m));
}

bool MultiBallLevel() {
  GameConditions* rules = GameConditions::instance();
  return rules && rules->isMultiBallToHoleLevel;
}
}  // namespace

ManipulatedBall* ManipulatedBall::Of(GameObject& object) { return object.GetComponent<ManipulatedBall>(); }

// The picture's enabled state is the placed flag, so a ball without a sprite never counts as
// placed and can be neither dragged nor chosen as a steering target.
bool ManipulatedBall::IsPlaced() const {
  const SpriteRenderer* picture = sprite.get();
  return picture && picture->enabled();
}

// Finds the trigger circle used as the placing area, the last one if there are several. Switching
// the solid collider off here is what makes Update follow the pointer from the first frame.
void ManipulatedBall::Awake() {
  for (CircleCollider2D* circle : gameObject().GetComponents<CircleCollider2D>())
    if (circle->isTrigger) area_ = circle;
  if (CircleCollider2D* solid = CicreNotTriggered.get()) solid->SetEnabled(false);
  if (SpriteRenderer* picture = sprite.get()) picture->SetEnabled(false);
}

void ManipulatedBall::Start() {
  // The automatic magnet swings through the field and must not knock big balls about.
  Collider2D* solid = CicreNotTriggered.get();
  if (!solid) return;
  for (GameObject* magnet : GameObject::FindGameObjectsWithTag("AutoMagnet"))
    for (Collider2D* other : magnet->GetComponents<Collider2D>()) Physics2D::IgnoreCollision(solid, other, true);
}

void ManipulatedBall::Update() {
  Vec3 p = transform().position();
  if (p.z != 0.f) transform().SetPosition({p.x, p.y, 0.f});
  const CircleCollider2D* solid = CicreNotTriggered.get();
  // A disabled solid collider means the ball is being placed or dragged; code that switches it off
  // for another reason would also tie the ball to the pointer.
  if (solid && !solid->enabled()) FollowPointer();
  if (isAnimating) Fade();
}

void ManipulatedBall::FollowPointer() {
  Touchable* touch = Touchable::instance();
  Camera* camera = Camera::main();
  if (!touch || !camera) return;
  Vec2 screen = touch->touchPos();
  MoveTo(Flat(camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0.f))));
}

// Writes both the transform and the body, so that they agree on the position at once.
void ManipulatedBall::MoveTo(Vec2 pos) {
  transform().SetPosition({pos.x, pos.y, 0.f});
  if (Rigidbody2D* body = GetComponent<Rigidbody2D>()) body->SetPosition(pos);
}

void ManipulatedBall::Fade() {
  // At the default speed of 1.2 the fade takes about 0.83 s. The clamp makes the state land
  // exactly on 1, which FadeAway waits for.
  AnimaState = std::min(1.f, AnimaState + Time::deltaTime * AnimaSpeed);
  if (SpriteRenderer* picture = sprite.get()) picture->color = Color{1.f, 1.f, 1.f, 1.f - AnimaState};
}

// Shared by the trigger events and the direct overlap query, so that the preview's colour and the
// placing test follow the same rule.
bool ManipulatedBall::Occupies(const Collider2D& other) {
  // Areas (holes' pull zones, tooltips, mission areas) do not take up room; solid things do.
  int layer = other.gameObject().layer;
  return !other.isTrigger && layer != kPlaceHelpersLayer && layer != kTooltipsLayer;
}

bool ManipulatedBall::SpotOccupied(Vec2 pos) const {
  const CircleCollider2D* area = area_.get();
  // Without a trigger circle there is no radius to query with, so the flag kept by the trigger
  // events decides.
  if (!area) return triggerCollided;
  Vec3 scale = transform().lossyScale();
  // The larger axis scale sets the world radius, and its absolute value keeps a mirrored ball's
  // radius positive: radius 0.5 with scale (2, -3) gives 1.5.
  float radius = area->radius * std::max(std::abs(scale.x), std::abs(scale.y));
  for (Collider2D* other : Physics2D::OverlapCircleAll(pos, radius))
    if (&other->gameObject() != &gameObject() && Occupies(*other)) return true;
  return false;
}

void ManipulatedBall::OnTriggerEnter2D(Collider2D& other) {
  if (&other.gameObject() == &gameObject() || !Occupies(other)) return;
  // Counted rather than flagged, because with two obstacles under the ball, leaving one must not
  // report the spot as free.
  ++overlaps_;
  triggerCollided = true;
  ColourPreview();
}

void ManipulatedBall::OnTriggerExit2D(Collider2D& other) {
  if (&other.gameObject() == &gameObject() || !Occupies(other)) return;
  // The floor of 0 keeps an exit whose entry was not counted from making the count negative and
  // hiding a later overlap.
  overlaps_ = std::max(0, overlaps_ - 1);
  triggerCollided = overlaps_ > 0;
  ColourPreview();
}

void ManipulatedBall::ColourPreview() {
  GameObject* preview = PreviewObject.get();
  if (!preview) return;
  for (SpriteRenderer* r : preview->GetComponentsInChildren<SpriteRenderer>(true))
    r->color = triggerCollided ? kTaken : kFree;
}

// Moves the ball before testing, so a refused ball stays at pos until the next Update takes it
// back to the pointer. Everything below the test happens only on a free spot.
bool ManipulatedBall::Place(Vec2 pos) {
  MoveTo(pos);
  // The overlap is read at the spot itself: the trigger's events of the last step describe the
  // spot the ball came from.
  if (SpotOccupied(pos)) return false;
  if (CircleCollider2D* solid = CicreNotTriggered.get()) solid->SetEnabled(true);
  if (SpriteRenderer* picture = sprite.get()) picture->SetEnabled(true);
  gameObject().layer = 0;
  placed_ = true;
  if (GameObject* preview = PreviewObject.get()) Object::Destroy(preview);
  PreviewObject = nullptr;
  // Stopping the old routine first makes a repeated placing restart the life time instead of
  // leaving two timers running.
  StopRoutine(life_);
  life_ = StartRoutine(LifeTimer());
  if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play("bigball_place", false);
  for (tooltipEvent* event : Object::FindObjectsOfType<tooltipEvent>()) event->PlacedBallSignal();
  return true;
}

Routine ManipulatedBall::LifeTimer() {
  co_await Seconds(TimerConst == 0.f ? kDefaultLife : TimerConst);
  // Awaited inside the same routine, so the life_ handle covers both the wait and the fade.
  co_await FadeAway();
}

void ManipulatedBall::DestroyByFire() {
  // Once a fade runs, stopping life_ would kill it, and the new FadeAway would return at once on
  // ending_, leaving the ball in the scene.
  if (ending_) return;
  StopRoutine(life_);
  life_ = StartRoutine(FadeAway());
}

Routine ManipulatedBall::FadeAway() {
  if (ending_) co_return;
  ending_ = true;
  // A ball that was never placed was never counted; one being dragged still is.
  bool counted = placed_;
  // Update does the fading while this flag is set; the loop below merely waits for it to finish.
  isAnimating = true;
  while (AnimaState < 1.f) co_await NextFrame();
  Object::Destroy(&gameObject());
  if (counted)
    if (PlayerManipulatedSnails* snails = PlayerManipulatedSnails::instance()) snails->DicrementBalCounter();
}

void ManipulatedBall::OnMouseDown() {
  // Dragging is open only before the launch, and only to a placed ball that has not begun to fade.
  if (GameManager::GameBallPushStarted || !IsPlaced() || ending_) return;
  if (CircleCollider2D* solid = CicreNotTriggered.get()) solid->SetEnabled(false);
  PrevMovePositionPoint = transform().position();
  startedballMove = true;
}

void ManipulatedBall::OnMouseUp() {
  // Without this check, a release over a ball still being placed would switch its solid collider
  // on and stop it following the pointer.
  if (!startedballMove) return;
  startedballMove = false;
  if (SpotOccupied(Flat(transform().position()))) MoveTo(Flat(PrevMovePositionPoint));
  if (CircleCollider2D* solid = CicreNotTriggered.get()) solid->SetEnabled(true);
}

void ManipulatedBall::OnCollisionEnter2D(Collision2D& col) {
  // The contact count is tested here because GetContact(0) below needs at least one contact.
  if (!col.gameObject().CompareTag("PlayerBall") || col.contactCount() == 0) return;
  Rigidbody2D* body = col.rigidbody();
  if (!body) return;
  // With the defaults, a ball at speed 2 leaves at 4.5, while one at 2.25 or faster keeps its
  // speed. This comes before the steering, which reads the velocity again.
  if (IsPlaced() && body->velocity().magnitude() < ForceMultiplyThreshold)
    body->SetVelocity(body->velocity() * ForceMultiplyByCollide);
  if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play("boing", false);
  if (SteerInMissionArea(*body)) return;
  const ContactPoint2D& contact = col.GetContact(0);
  SteerPlayerBall(*body, contact.point, contact.normal);
}

// Returns true whenever the big ball lies in the mission area, even if no target was found, so the
// search for holes is then skipped.
bool ManipulatedBall::SteerInMissionArea(Rigidbody2D& body) {
  if (!TriggeredMissionArea::IsCollidedOnTrigger(gameObject())) return false;
  // The target the ball is heading for: the one nearest to where the ball would be after
  // travelling the target's distance straight on.
  Vec2 from = body.position();
  Vec2 u = Mathf::Unit(body.velocity());
  GameObject* best = nullptr;
  float bestMiss = std::numeric_limits<float>::max();
  for (int k = 0; k < TriggeredMissionArea::TriggerObjectsCount(); ++k) {
    GameObject* target = TriggeredMissionArea::GetTargetObjBuIdx(k);
    if (!target) continue;
    Vec2 p = Flat(target->transform().position());
    // Favours direction over nearness: for a ball at the origin moving right, a target at (3, 0)
    // misses by 0 and one at (0, 1) by about 1.41, so the farther one wins.
    float miss = Vec2::Distance(from + u * Vec2::Distance(from, p), p);
    if (miss < bestMiss) {
      bestMiss = miss;
      best = target;
    }
  }
  if (best) Turn(body, Flat(best->transform().position()));
  return true;
}

void ManipulatedBall::SteerPlayerBall(Rigidbody2D& body, Vec2 contact, Vec2 normal) {
  Vec2 heading = Mathf::Unit(body.velocity());
  bool multiBall = MultiBallLevel();
  BaseHoleObject* taken = nullptr;
  float best = std::numeric_limits<float>::max();
  for (BaseHoleObject* hole : Object::FindObjectsOfType<BaseHoleObject>()) {
    Vec2 toHole = Flat(hole->transform().position()) - contact;
    // A hole dead ahead counts at half its distance: one 4 ahead weighs 2 and beats one 3 to the
    // side. The clamp leaves holes behind at their true distance. Dead ahead, the search therefore
    // reaches almost twice RadiusGroupSearch.
    float w = toHole.magnitude() / (1.f + Mathf::Clamp01(Vec2::Dot(Mathf::Unit(toHole), heading)));
    if (w >= RadiusGroupSearch || w >= best) continue;
    // A multi-ball level keeps a special hole it found over a plain ten.
    bool keepSpecial = multiBall && hole->currentHoletype == PointTargetType::_10pt && taken &&
                       taken->currentHoletype != PointTargetType::_planeBonus &&
                       taken->currentHoletype != PointTargetType::_10pt;
    if (keepSpecial) continue;
    taken = hole;
    best = w;
  }
  // With no hole, or just a plain ten, a big ball close enough takes precedence; the ten is the
  // fallback.
  if (!taken || taken->currentHoletype == PointTargetType::_10pt) {
    GameObject* other = OtherBigBallNear(contact, taken ? kBigBallLimit * best : std::numeric_limits<float>::max());
    GameObject* target = other ? other : (taken ? &taken->gameObject() : nullptr);
    Log::Info("Ball is leaded by manipulated player ball to closest ball!");
    StartRoutine(DelayedSteer(&body, target));
    return;
  }
  Vec2 hole = Flat(taken->transform().position());
  // Passes when the hole is more than about 78 degrees away from the contact normal; otherwise the
  // ball keeps its bounce unsteered.
  if (Vec2::Dot(Mathf::Unit(hole - contact), normal) < kHoleSide) {
    Log::Info("Ball is leaded by manipulated player ball to hole!");
    Blend(body, hole, kHoleBlend);
  }
}

GameObject* ManipulatedBall::OtherBigBallNear(Vec2 contact, float limit) const {
  GameObject* found = nullptr;
  for (ManipulatedBall* other : Object::FindObjectsOfType<ManipulatedBall>()) {
    if (other == this || !other->IsPlaced()) continue;
    float dist = Vec2::Distance(Flat(other->transform().position()), contact);
    // The limit shrinks with each find, leaving the nearest. The fixed radius still applies when
    // the caller passes the largest float as no limit.
    if (dist < limit && dist < RadiusGroupSearch) {
      limit = dist;
      found = &other->gameObject();
    }
  }
  return found;
}

Routine ManipulatedBall::DelayedSteer(Ref<Rigidbody2D> body, Ref<GameObject> target) {
  co_await Seconds(kSteerDelay);
  // The body is looked up again after the wait, since it may have gone in the meantime.
  Rigidbody2D* b = body.get();
  if (!b) co_return;
  // With no target, the ball is aimed at the world origin.
  Vec2 to = target ? Flat(target->transform().position()) : Vec2::zero();
  Vec2 from = b->position();
  Vec2 u = Mathf::Unit(b->velocity());
  float d = Vec2::Distance(from, to);
  if (Vec2::Dot(u, Mathf::Unit(to - from)) <= kRoughlyTowards) co_return;
  // Softens the turn: from the origin, moving right with the target at (0, 4), the straight-on
  // point is (4, 0) and the aim point (1.08, 2.92).
  Turn(*b, Vec2::Lerp(from + u * d, to, kAimShare));
}

// The overlap count, the ending and placed flags, the area and the life routine are not registered
// here.
void ManipulatedBall::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("CicreNotTriggered", CicreNotTriggered);
  r.Field("sprite", sprite);
  r.Field("PreviewObject", PreviewObject);
  r.Field("TimerConst", TimerConst);
  r.Field("AnimaSpeed", AnimaSpeed);
  r.Field("RadiusGroupSearch", RadiusGroupSearch);
  r.Field("ForceMultiplyByCollide", ForceMultiplyByCollide);
  r.Field("ForceMultiplyThreshold", ForceMultiplyThreshold);
  r.State("triggerCollided", triggerCollided);
  r.State("startedballMove", startedballMove);
  r.State("PrevMovePositionPoint", PrevMovePositionPoint);
  r.State("isAnimating", isAnimating);
  r.State("AnimaState", AnimaState);
}

void ManipulatedBall::Describe(ClassBuilder& t) {
  t.Method("Place", &ManipulatedBall::Place)
      .Method("DestroyByFire", &ManipulatedBall::DestroyByFire)
      .Summary("A placed big ball: speeds a slow ball up and steers it to a hole, a big ball or a mission target.");
}
