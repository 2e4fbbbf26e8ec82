/*
 * Drives a punching arm made of copied parts blended between a rest pose and a pushed pose, and
 * decides what happens to a ball the fist meets. Update turns animTimePos into poses and starts
 * punches from touch or key, while Punch sets the speed out and back. BallEntersFront records a
 * ball entering the front area, and CollisionCollide then throws it sideways, pushes it or carries
 * it to the target. The coroutines work together through flags such as activated,
 * collisionAreaPrepared and HandledBallStateActive; otherHandActed and prevCollisionTimer are
 * static and shared between hands.
 */
#include "game/mechanisms/BoxHand.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/ball/Touchable.h"
#include "game/hazards/ApearedGate.h"
#include "game/level/GameConditions.h"
#include "game/mechanisms/AutoMagnetObj.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(BoxHand);
HOLESHOT_RUN_STATICS(BoxHand);

namespace {
constexpr std::size_t kTouchPart = 2;   // the third part: the fist, where touches are measured
constexpr float kRetractDivisor = 5.f;  // the arm retracts this many times slower than it extends
constexpr float kSettleDelay = 0.05f;   // seconds before a push settles
constexpr float kTowardsTarget = 0.3f;  // share of the turn towards the target in a settling push
constexpr float kSideShare = 0.8f;      // sideways share of the speed in a throw without target
constexpr float kUpShare = 0.2f;        // upward share of the speed in a throw without target
constexpr float kSpherize = 0.3f;       // share of the turn away from the fist
constexpr float kFollowCos = 0.8f;      // the entry direction is followed while it stays this close
constexpr int kFollowFrames = 20;
constexpr float kLongDistLimit = 0.9f;   // world units from the target where a long carry stops
constexpr float kShortDistShare = 0.4f;  // share of the first distance where a carry stops
constexpr float kCarrySpeedPerSecond = 2.5f;
constexpr float kCarryTimeMargin = 1.4f;

std::string HandFloatText(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

GameConditions* HandRules() { return GameConditions::instance(); }

// A kinematic ball is out of the hand's reach: held in the catapult or by a prop, or fading out.
bool Free(const Rigidbody2D* body) { return body && !body->isKinematic(); }
bool IsVelocityLevel() {
  GameConditions* rules = HandRules();
  return rules && rules->isVelocityLevel;
}
}  // namespace

// --- set-up and every frame ---

void BoxHand::Start() {
  animTimePos = 0.f;
  InternalanimTime_speed = 0.f;
  activated = false;
  AssignedObjectsRuntime.clear();
  // The rest and pushed objects are switched off and serve as pose marks; what moves is an active
  // copy of each rest object. A missing rest object still adds an empty entry, so that index k
  // means the same part in every list.
  for (std::size_t k = 0; k < AssignedObjectsStateNorm.size(); ++k) {
    GameObject* rest = AssignedObjectsStateNorm[k].get();
    GameObject* copy = nullptr;
    if (rest) {
      Transform& pose = rest->transform();
      copy = Object::Instantiate(*rest, pose.parent());
      copy->transform().SetPosition(pose.position());
      copy->SetActive(true);
      rest->SetActive(false);
    }
    AssignedObjectsRuntime.emplace_back(copy);
    if (k < AssignedObjectsStatePush.size())
      if (GameObject* pushed = AssignedObjectsStatePush[k].get()) pushed->SetActive(false);
  }
  otherHandActed = false;
  prevCollisionTimer = kNoContactYet;
}

// The blend runs from 0 (rest) to 1 (pushed): with marks at x 0 and 4, t = 0.25 puts the part at
// 1. AssignedObjectsRuntime has one entry per rest object, so its size check covers
// AssignedObjectsStateNorm as well.
void BoxHand::PlacePart(std::size_t k, float t) {
  if (k >= AssignedObjectsRuntime.size() || k >= AssignedObjectsStatePush.size()) return;
  GameObject* copy = AssignedObjectsRuntime[k].get();
  GameObject* rest = AssignedObjectsStateNorm[k].get();
  GameObject* pushed = AssignedObjectsStatePush[k].get();
  if (!copy || !rest || !pushed) return;
  Vec2 at = Vec2::Lerp(rest->transform().position(), pushed->transform().position(), t);
  Vec3 restScale = rest->transform().localScale, pushedScale = pushed->transform().localScale;
  copy->transform().localScale =
      Vec3(Mathf::Lerp(restScale.x, pushedScale.x, t), Mathf::Lerp(restScale.y, pushedScale.y, t), 0.f);
  // A part with a kinematic body is moved over the next step, so the fist hits the ball.
  if (auto* body = copy->GetComponent<Rigidbody2D>(); body && body->isKinematic() && body->isActiveAndEnabled())
    body->MovePosition(at);
  else
    copy->transform().SetPosition(Vec3(at.x, at.y, 0.f));
}

void BoxHand::Update() {
  float t = Mathf::Clamp01(animTimePos);
  // The poses stand still while the blend does: an arm at rest costs nothing.
  if (t != placedBlend_) {
    for (std::size_t k = 0; k < AssignedObjectsRuntime.size(); ++k) PlacePart(k, t);
    placedBlend_ = t;
  }
  // A contact can clear Handle_activated while the speed is still positive; the arm then halts
  // until Punch turns the speed negative. Retraction needs no flag.
  if (Handle_activated || InternalanimTime_speed <= 0.f) animTimePos += InternalanimTime_speed * Time::deltaTime;
  GameMenu* menu = GameMenu::instance();
  if (menu && menu->gameActive && AssignedObjectsRuntime.size() > kTouchPart) {
    DisableTouchToggle = TouchIsNear() && !ApearedGate::IsGateTouched();
    if (DisableTouchToggle) pushByUser(true);
  }
  if (Input::GetKeyDown("b")) pushByUser(false);
}

bool BoxHand::TouchIsNear() const {
  Touchable* touch = Touchable::instance();
  Camera* camera = Camera::main();
  GameObject* fist = AssignedObjectsRuntime[kTouchPart].get();
  if (!touch || !camera || !fist) return false;
  Vec2 here = fist->transform().position();
  Vec2 screen = touch->GetCursorPosClosest(here);
  Vec2 world = camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0.f));
  return Vec2::Distance(world, here) < activationRadius;
}

// --- the punch ---

void BoxHand::pushByUser(bool enableDelay) {
  if (Touchable* touch = Touchable::instance()) touch->OtherActionEvent();
  // A finger left on the fist calls this every frame, so DelayTimerActivated blocks a second punch
  // until the touch has gone. The key passes false and is held back by activated alone.
  if (activated || (enableDelay && DelayTimerActivated)) return;
  StartRoutine(Punch());
  StartRoutine(TouchHold());
}

Routine BoxHand::TouchHold() {
  DelayTimerActivated = true;
  do {
    co_await NextFrame();
  } while (DisableTouchToggle);
  DelayTimerActivated = false;
}

Routine BoxHand::Punch() {
  activated = true;
  Handle_activated = true;
  if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play("Spiral1", false);
  animTimePos = 0.f;
  while (animTimePos < kExtended && Handle_activated) {
    // Set again each frame, so that the end of SlowPunchWhilePrepared takes effect in
    // mid-extension.
    InternalanimTime_speed = dontChangeSpeed ? animTime_speed / lowSpeedCoeff : animTime_speed;
    co_await NextFrame();
  }
  // The speed stays positive during the wait, so animTimePos keeps growing while Update clamps the
  // pose at 1. The retraction has to use up any surplus above 1 before the arm visibly moves back.
  if (animTimePos >= kExtended && Handle_activated) co_await Seconds(WaitDelay);
  InternalanimTime_speed = -animTime_speed / kRetractDivisor;
  while (animTimePos > 0.f) co_await NextFrame();
  animTimePos = 0.f;
  InternalanimTime_speed = 0.f;
  Handle_activated = false;
  co_await NextFrame();
  activated = false;
  // A ball still in front must leave and enter again before it counts as prepared for the next
  // punch.
  collisionAreaPrepared = false;
}

// --- contacts of the child areas ---

void BoxHand::TriggerEnter2D(Collider2D& col) {
  // The ball's own circle counts, not its wider reach: the ball is in front when it is there.
  if (col.CompareTag("PlayerBall") && !col.isTrigger) {
    BallEntersFront(col);
  } else if (col.CompareTag("BoxHandPushObj")) {
    if (Rigidbody2D* body = col.attachedRigidbody()) CollisionCollide(*body);
  }
}

void BoxHand::BallEntersFront(Collider2D& col) {
  Rigidbody2D* body = col.attachedRigidbody();
  if (!body) return;
  ballInFront_ = true;
  CollidedBody = body;
  VelocityBeforeCollision = body->velocity();
  collisionAreaPrepared = true;
  Log::Info("collision is prepared. Magnitude is:" + HandFloatText(VelocityBeforeCollision.magnitude()));
  // On a velocity level just the main hand slows its punch. A punch already under way keeps its
  // speed; one started within kSettleSeconds has its speed divided by lowSpeedCoeff.
  if ((!IsVelocityLevel() || levelVelocityMainBoxHand) && !activated) {
    StopRoutine(slow_);
    slow_ = StartRoutine(SlowPunchWhilePrepared());
  }
  StartRoutine(FollowEntryDirection(body));
}

Routine BoxHand::SlowPunchWhilePrepared() {
  dontChangeSpeed = true;
  co_await Seconds(kSettleSeconds);
  dontChangeSpeed = false;
}

// Updates the remembered direction but keeps the remembered speed. It watches for up to 20 frames
// while the ball stays within about 37 degrees of its entry direction (cosine 0.8), then takes the
// heading of that moment: an entry of (3, 4) followed by a velocity of (2, 0) becomes (5, 0).
Routine BoxHand::FollowEntryDirection(Ref<Rigidbody2D> body) {
  co_await NextFrame();
  Vec2 entry = Mathf::Unit(VelocityBeforeCollision);
  for (int i = 0; i < kFollowFrames; ++i) {
    Rigidbody2D* b = body.get();
    if (!b || Vec2::Dot(Mathf::Unit(b->velocity()), entry) <= kFollowCos) break;
    co_await NextFrame();
  }
  if (Rigidbody2D* b = body.get())
    VelocityBeforeCollision = Mathf::Unit(b->velocity()) * VelocityBeforeCollision.magnitude();
}

void BoxHand::TriggerExit2D(Collider2D& col) {
  if (col.CompareTag("PlayerBall") && !col.isTrigger) ballInFront_ = false;
  if (InternalanimTime_speed > 0.f) InternalanimTime_speed = animTime_speed;
}

void BoxHand::CollisionEnter2D(Collision2D& col) {
  if (Collider2D* other = col.collider(); other && other->CompareTag("PlayerBall"))
    if (Rigidbody2D* body = col.rigidbody()) CollisionCollide(*body);
}

// With CorrectForceForOneTarget set, an inactive target counts as none and the ball is thrown
// sideways; without it an inactive target is still aimed at.
bool BoxHand::HasTarget() const {
  const GameObject* target = RefToTarget.get();
  return target && !(CorrectForceForOneTarget && !target->activeInHierarchy());
}

Vec2 BoxHand::TargetPosition() const {
  const GameObject* target = RefToTarget.get();
  return target ? Vec2(target->transform().position()) : Vec2(transform().position());
}

// Chooses between three outcomes during a punch. Without a target the ball is thrown sideways by
// PowerSideAdd. With one, and while the arm extends, needHandleBallAfter selects a guided carry,
// or else a push towards the target. Outside a punch the contact is merely recorded.
void BoxHand::CollisionCollide(Rigidbody2D& body) {
  if (!Free(&body)) return;
  StateBodyCollided = true;
  if (activated && !HasTarget()) {
    Log::Info("RefToTarget == null");
    if (!counterToCollisions) {
      CollidedBody = &body;
      body.AddForce(Vec2(PowerSideAdd, 0.f), ForceMode2D::Impulse);
      StartRoutine(sphirizeDirection(&body));
      StartRoutine(WaitForResumePushForces(false));
      AutoMagnetObj::DisableAppearByTimer();
    }
  }
  if (activated && HasTarget() && InternalanimTime_speed > 0.f) {
    if (RefToTarget->CompareTag("TargetVelocity")) {
      auto callbacks = onWinActedCallback;
      for (auto& callback : callbacks)
        if (callback) callback();
      otherHandActed = true;
    }
    // A carry needs a ball that came through the front area, no carry in progress on this hand,
    // and a pause since the last contact of any hand. prevCollisionTimer is therefore written at
    // the end, after this test.
    if (collisionAreaPrepared && !HandledBallStateActive &&
        Time::time - prevCollisionTimer > PerCollisionTimerInterval) {
      BallToOperate = body.GetComponent<Ball>();
      if (needHandleBallAfter) {
        StartRoutine(HandleBallToTarget(&body));
        AutoMagnetObj::DisableAppearByTimer();
      }
    }
    if (!needHandleBallAfter) {
      CollidedBody = &body;
      StartRoutine(WaitForResumePushForces(true));
    }
  }
  // The long type starts retracting at contact: clearing the flag ends Punch's extension loop
  // early, which also skips WaitDelay.
  if (UseLongDistType) Handle_activated = false;
  prevCollisionTimer = Time::time;
}

void BoxHand::CollisionExit2D(Collision2D& col) {
  if (InternalanimTime_speed > 0.f) InternalanimTime_speed = animTime_speed;
  Collider2D* other = col.collider();
  if (!other || !other->CompareTag("PlayerBall")) return;
  StateBodyCollided = false;
  Ball* ball = other->gameObject().GetComponent<Ball>();
  Rigidbody2D* body = col.rigidbody();
  if (!ball || !body) return;
  // Gives the ball the speed in prevInertiaVal again, but just while a throw or push is settling.
  // A prevInertiaVal of 10 passes while VelocityMagnitude is below 20.
  if (!(ball->prevInertiaVal > ball->VelocityMagnitude * 0.5f && collisionAreaPrepared && counterToCollisions)) return;
  if (UseVerticalCollide) {
    body->SetVelocity(-ball->prevInertiaVec * ball->prevInertiaVal);
  } else {
    float side = HasTarget() ? Mathf::Unit(TargetPosition() - Vec2(transform().position())).x : PowerSideAdd;
    body->SetVelocity(Vec2(Mathf::Sign(side) * ball->prevInertiaVal, 0.f));
  }
}

// Children of a part count too. The carry's collision listener relies on this so that the hand's
// own fist does not end the carry.
bool BoxHand::IsOwnPart(const GameObject& object) const {
  for (const auto& part : AssignedObjectsRuntime)
    if (const GameObject* p = part.get(); p && (&object == p || object.transform().IsChildOf(p->transform())))
      return true;
  return false;
}

// --- sending the ball ---

Routine BoxHand::HandleBallToTarget(Ref<Rigidbody2D> body) {
  Ref<Ball> ball = BallToOperate;
  Ref<BoxHand> self(this);
  int listener = 0;
  // Touching anything but a ball or this hand's parts ends the carry by clearing the flag that the
  // loop below tests.
  if (Ball* b = ball.get())
    listener = b->RegisterCollisionAction([self](const Collision2D* collision) {
      BoxHand* hand = self.get();
      Collider2D* other = collision ? collision->collider() : nullptr;
      if (!hand || !other || other->CompareTag("PlayerBall") || hand->IsOwnPart(other->gameObject())) return;
      hand->HandledBallStateActive = false;
    });
  // The flag stays up for a frame so that other hands' running carry loops can see it and stop. It
  // is cleared before this hand's own loop, which tests it too.
  if (otherHandActed) {
    co_await NextFrame();
    otherHandActed = false;
  }
  Rigidbody2D* b = body.get();
  if (b) {
    if (Ball* carried = ball.get()) carried->BallSleeped = true;
    HandledBallStateActive = true;
    float s = std::max(std::fabs(PowerSideAdd), b->velocity().magnitude());
    if (IsVelocityLevel()) {
      auto callbacks = onPushActedCallback;
      for (auto& callback : callbacks)
        if (callback) callback();
    }
    // The guide is a point that runs straight to the target at speed s, and the ball is steered
    // after it. Progress is measured on the guide, so a lagging ball does not prolong the carry.
    Vec2 guide = b->position();
    float firstDistance = Vec2::Distance(guide, TargetPosition());
    StopRoutine(carryLimit_);
    // A distance of 10 allows 10 / 2.5 * 1.4 = 5.6 s, and short distances get at least 1.4 s.
    carryLimit_ = StartRoutine(CarryTimeLimit(std::max(firstDistance / kCarrySpeedPerSecond, 1.f) * kCarryTimeMargin));
    if (collisionAreaPrepared || !UseLongDistType) {
      // The short type lets go once 40% of the way remains: from 5 units away the carry stops with
      // 2 left.
      float limit = UseLongDistType ? kLongDistLimit : kShortDistShare * firstDistance;
      while (Free(b = body.get()) && Vec2::Distance(guide, TargetPosition()) > limit && HandledBallStateActive &&
             !otherHandActed) {
        guide = Vec2::MoveTowards(guide, TargetPosition(), s * Time::deltaTime);
        Vec2 v = b->velocity();
        Vec2 w = (guide - b->position()) * PositionCorrectConstant;
        if (UseLongDistType) {
          // While the fist touches the ball, a correction against its motion is ignored (dot
          // product of 0 or less), and one with a dot product of 1 or more takes over fully: v (2,
          // 0) with w (3, 1) gives 6, so w is used.
          if (StateBodyCollided) w = Vec2::Lerp(v, w, Mathf::Clamp01(Vec2::Dot(w, v)));
        } else if (PositionCorrectConstant < 1.f) {
          w += v;
        }
        b->SetVelocity(w);
        co_await NextFrame();
      }
    }
  }
  HandledBallStateActive = false;
  if (Ball* carried = ball.get()) {
    carried->BallSleeped = false;
    carried->DeactivateCollisionAction(listener);
  }
  StopRoutine(carryLimit_);
}

Routine BoxHand::CarryTimeLimit(float seconds) {
  co_await Seconds(seconds);
  HandledBallStateActive = false;
  if (Ball* ball = BallToOperate.get()) ball->BallSleeped = false;
}

Routine BoxHand::WaitForResumePushForces(bool towardsTarget) {
  counterToCollisions = true;
  co_await Seconds(kSettleDelay);
  if (Rigidbody2D* b = CollidedBody.get(); Free(b)) {
    if (towardsTarget) {
      Vec2 u = Mathf::Unit(TargetPosition() - b->position());
      b->AddForce(u * PowerSideAdd, ForceMode2D::Impulse);
      Vec2 v = b->velocity();
      // Turns 30% towards the target: v (0, 10) with u (1, 0) becomes (3, 7).
      b->SetVelocity(v + (u * v.magnitude() - v) * kTowardsTarget);
    } else if (ballInFront_) {
      Vec2 v = b->velocity();
      // A ball that came in upwards at 10 and now moves at (3, 2) gives m = 10, a side speed of
      // max(3, 8) = 8 in the direction of PowerSideAdd, and 2 upwards. A ball that has left the
      // front area keeps its velocity.
      float m = std::max(std::fabs(v.y), VelocityBeforeCollision.magnitude());
      float up = Mathf::Sign(VelocityBeforeCollision.y);
      float side = std::max(std::fabs(v.x), std::fabs(kSideShare * m * up)) * Mathf::Sign(PowerSideAdd);
      b->SetVelocity(Vec2(side, kUpShare * m * up));
    }
  }
  co_await Seconds(kSettleSeconds);
  collisionAreaPrepared = false;
  counterToCollisions = false;
}

Routine BoxHand::sphirizeDirection(Ref<Rigidbody2D> body) {
  if (isNotNeedSpherize) co_return;
  co_await NextFrame();
  Rigidbody2D* b = body.get();
  GameObject* fist = AssignedObjectsRuntime.size() > kTouchPart ? AssignedObjectsRuntime[kTouchPart].get() : nullptr;
  if (!Free(b) || !fist) co_return;
  Vec2 p = fist->transform().position();
  Vec2 v = b->velocity();
  Vec2 heading = Mathf::Unit(v);
  // The weights decide which way the bend leans: an offset of (1, 1) from the fist becomes (2, 1),
  // mostly sideways, or (1, 5), mostly vertical, with UseVerticalCollide.
  float k = UseVerticalCollide ? 1.f : 2.f;
  float j = UseVerticalCollide ? 5.f : 1.f;
  Vec2 away = Mathf::Unit(Vec2((b->position().x - p.x) * k, (b->position().y - p.y) * j));
  // The blended direction is not brought back to length 1, so a turn also costs speed: heading (0,
  // 1) and away (1, 0) at speed 10 give (3, 7), about 7.6.
  b->SetVelocity((heading + (away - heading) * kSpherize) * v.magnitude());
}

void BoxHand::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("AssignedObjectsStateNorm", AssignedObjectsStateNorm);
  r.Field("AssignedObjectsStatePush", AssignedObjectsStatePush);
  r.Field("RefToTarget", RefToTarget);
  r.Field("animTime_speed", animTime_speed);
  r.Field("activationRadius", activationRadius);
  r.Field("needHandleBallAfter", needHandleBallAfter);
  r.Field("UseLongDistType", UseLongDistType);
  r.Field("UseVerticalCollide", UseVerticalCollide);
  r.Field("levelVelocityMainBoxHand", levelVelocityMainBoxHand);
  r.Field("CorrectForceForOneTarget", CorrectForceForOneTarget);
  r.Field("lowSpeedCoeff", lowSpeedCoeff);
  r.Field("isNotNeedSpherize", isNotNeedSpherize);
  r.Field("PositionCorrectConstant", PositionCorrectConstant);
  r.Field("PowerSideAdd", PowerSideAdd);
  r.Field("WaitDelay", WaitDelay);
  r.State("AssignedObjectsRuntime", AssignedObjectsRuntime);
  r.State("animTimePos", animTimePos);
  r.State("InternalanimTime_speed", InternalanimTime_speed);
  r.State("activated", activated);
  r.State("Handle_activated", Handle_activated);
  r.State("dontChangeSpeed", dontChangeSpeed);
  r.State("DisableTouchToggle", DisableTouchToggle);
  r.State("DelayTimerActivated", DelayTimerActivated);
  r.State("CollidedBody", CollidedBody);
  r.State("VelocityBeforeCollision", VelocityBeforeCollision);
  r.State("collisionAreaPrepared", collisionAreaPrepared);
  r.State("counterToCollisions", counterToCollisions);
  r.State("StateBodyCollided", StateBodyCollided);
  r.State("HandledBallStateActive", HandledBallStateActive);
  r.State("BallToOperate", BallToOperate);
  r.State("PerCollisionTimerInterval", PerCollisionTimerInterval);
}

void BoxHand::Describe(ClassBuilder& t) {
  t.Method("pushByUser", &BoxHand::pushByUser)
      .Method("isLevelVelocitiMainBoxHand", &BoxHand::isLevelVelocitiMainBoxHand)
      .Static("otherHandActed", &BoxHand::otherHandActed)
      .Static("prevCollisionTimer", &BoxHand::prevCollisionTimer)
      .StaticMethod("PrevCollisionTimer", &BoxHand::PrevCollisionTimer)
      .StaticMethod("OtherHandActed", &BoxHand::OtherHandActed)
      .Summary("A punching arm in a box: carries, pushes or throws the ball it meets.");
}
