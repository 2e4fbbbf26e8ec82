/*
 * Runs a magnet in waves: pushByUser starts one, whether called by a button, the automatic rhythm
 * or the self-start watch, and MagnetInUse refuses another until EndWave. During a wave the
 * effector pulls, the area collider is on and the wave objects show. The trigger callbacks keep
 * track of the player's ball and of the big balls; the limit tests and the speed correction reach
 * the ball through BallBody and do nothing without one. CheckBigBalls decides whether a big ball
 * is nearer than the player's ball, which stops the pull only if IsDisableByUserBigBall is set.
 */
#include "game/mechanisms/MagnetObj.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/Ball.h"
#include "game/ball/ManipulatedBall.h"
#include "game/mechanisms/AutoMagnetHinge.h"
#include "game/mechanisms/AutoMagnetObj.h"

HOLESHOT_COMPONENT(MagnetObj);

namespace {
constexpr float kNoBigBall = 1000.f;
// Least cosine between the ball's heading and the direction to the magnet, about 45 degrees: a
// heading 40 degrees off gives 0.77 and starts a wave, one 50 degrees off gives 0.64 and does not.
constexpr float kSelfStartAlignment = 0.7f;
constexpr int kIgnoreRaycastLayer = 2;

bool IsPlayerBall(const Collider2D& c) { return c.CompareTag("PlayerBall"); }
float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
}  // namespace

void MagnetObj::Start() {
  // The effector must be looked up before SetPull, which does nothing while the reference is
  // empty; the same holds for the area and SetArea.
  effector = GetComponent<PointEffector2D>();
  SetPull(false);
  ShowWaves(false);
  area = GetComponent<BoxCollider2D>();
  // Idle means the area is off too; a wave or the self-start watch switches it on.
  SetArea(false);
  if (UseDirectAxixActivation) gameObject().layer = kIgnoreRaycastLayer;
  StartLoops();
}

// An enable that comes before Start leaves the loops to Start; without this check they would run
// twice.
void MagnetObj::OnEnable() {
  // The timed loops end with the object; shown again, the magnet takes up its rhythm again.
  if (started()) StartLoops();
}

void MagnetObj::OnDisable() {
  // A wave cut off by hiding the magnet would leave it switched on and refusing every new wave.
  if (MagnetInUse) EndWave();
}

void MagnetObj::StartLoops() {
  if (AutomaticHandleMagnet) StartRoutine(AutomaticRhythm());
  if (UseDirectAxixActivation) StartRoutine(SelfStartWatch());
}

void MagnetObj::pushByUser() {
  if (MagnetInUse || !isActiveAndEnabled()) return;
  wave_ = StartRoutine(Wave());
}

Routine MagnetObj::Wave() {
  MagnetInUse = true;
  SetPull(!(DisableMagnetByBigBall && IsDisableByUserBigBall));
  SetArea(true);
  ShowWaves(true);
  for (float left = MagnetWaveDuration; left > 0.f;) {
    // Passing the limit does not leave the loop at once: this frame's work is still done, and the
    // wave ends after the next frame.
    if (BallPassesLimit()) left = 0.f;
    if (IsDisableByUserBigBall) {
      // Evaluated again in each frame, because big balls and the player's ball can enter or leave
      // during the wave.
      SetPull(!DisableMagnetByBigBall);
      correctClampMagnetForce();
    }
    left -= Time::deltaTime;
    co_await NextFrame();
  }
  EndWave();
  if (CheckCorrectSideWallForce) StartRoutine(AfterWaveDamping());
}

void MagnetObj::EndWave() {
  ShowWaves(false);
  SetPull(false);
  SetArea(false);
  MagnetInUse = false;
}

Routine MagnetObj::AfterWaveDamping() {
  for (float left = kAfterWaveDamping; left > 0.f; left -= Time::deltaTime) {
    correctClampMagnetForce();
    co_await NextFrame();
  }
}

// The pause is counted from the end of a wave, so a 2 s wave with a 3 s delay starts about every 5
// s. If another caller starts a wave during the pause, the push here is refused and the loop waits
// for that wave to end.
Routine MagnetObj::AutomaticRhythm() {
  for (;;) {
    while (MagnetInUse) co_await NextFrame();
    co_await Seconds(MagnetDisabledDelay);
    pushByUser();
    co_await NextFrame();
  }
}

Routine MagnetObj::SelfStartWatch() {
  for (;;) {
    // Switched on again in each frame because EndWave turns the area off, and without it no
    // approaching ball would be noticed.
    SetArea(true);
    Rigidbody2D* body = BallBody();
    if (body && !MagnetInUse) {
      Vec2 towards = Mathf::Unit(Position() - body->position());
      Vec2 heading = Mathf::Unit(body->velocity());
      if (Vec2::Dot(towards, heading) > kSelfStartAlignment) pushByUser();
    }
    co_await NextFrame();
  }
}

bool MagnetObj::BallPassesLimit() const {
  Rigidbody2D* body = BallBody();
  if (!body) return false;
  // Looks ahead by the velocity times the coefficient, so that a fast ball ends the wave before it
  // reaches the marker: at x = 4 with speed 10 and coefficient 0.1 it is tested as x = 5 and
  // already passes a marker at 4.8 to the magnet's right.
  Vec2 ahead = body->position() + body->velocity() * LimitConjucateVelocityCoeff;
  if (GameObject* marker = CollisionXAxixLimit.get()) {
    float x = marker->transform().position().x;
    if (CollisionLimitDir.x < 0.f ? ahead.x < x : ahead.x > x) return true;
  }
  if (GameObject* marker = CollisionYAxixLimit.get()) {
    float y = marker->transform().position().y;
    if (CollisionLimitDir.y < 0.f ? ahead.y > y : ahead.y < y) return true;
  }
  return false;
}

// Uses the same look-ahead point as BallPassesLimit with the comparisons reversed. One marker
// still ahead is enough for true; without a ball or markers the answer is false.
bool MagnetObj::checkSideTooltipConditions() const {
  Rigidbody2D* body = BallBody();
  if (!body) return false;
  Vec2 ahead = body->position() + body->velocity() * LimitConjucateVelocityCoeff;
  bool beforeX = false, beforeY = false;
  if (GameObject* marker = CollisionXAxixLimit.get()) {
    float x = marker->transform().position().x;
    beforeX = CollisionLimitDir.x < 0.f ? ahead.x > x : ahead.x < x;
  }
  if (GameObject* marker = CollisionYAxixLimit.get()) {
    float y = marker->transform().position().y;
    beforeY = CollisionLimitDir.y < 0.f ? ahead.y > y : ahead.y < y;
  }
  return beforeX || beforeY;
}

float MagnetObj::KeptShare(Vec2 velocity, Vec2 workingDirection) {
  if (Sign(velocity.x) == Sign(workingDirection.x)) return 1.f;
  // Reached only when the ball moves horizontally against the working direction. With direction
  // (1, 0) and velocity (-7, 24) the dot product is -0.28, so 0.22 is kept; from -0.5 downwards
  // nothing is.
  return Mathf::Clamp01(Vec2::Dot(Mathf::Unit(velocity), workingDirection) + 0.5f);
}

void MagnetObj::correctClampMagnetForce() {
  Rigidbody2D* body = BallBody();
  if (!body) return;
  Vec2 v = body->velocity();
  float kept = KeptShare(v, MagnetForceDir);
  // Only x is scaled, so rising and falling are untouched. Repeated calls multiply: a share of 0.5
  // leaves a quarter of the sideways speed after two frames if the share stays the same.
  if (kept != 1.f) body->SetVelocity({v.x * kept, v.y});
}

void MagnetObj::OnTriggerEnter2D(Collider2D& other) {
  GameObject& object = other.gameObject();
  if (IsPlayerBall(other)) {
    // Only one player ball is followed at a time. If it was destroyed, the reference is empty and
    // the next ball to enter takes its place with a fresh count.
    if (!trackedBall_) {
      trackedBall_ = &object;
      trackedBody_ = other.attachedRigidbody();
      PointerToCollision = object.GetComponent<Ball>();
      trackedColliders_ = 0;
      if (MagnetInUse) AutoMagnetObj::DisableAppear();
      if (GameObject* marker = CollisionXAxixLimit.get())
        CollisionLimitDir = marker->transform().position() - transform().position();
      // Must come after the ball is tracked, since the comparison of distances needs its body.
      CheckBigBalls();
    }
    // Counts the ball's colliders inside the area: a ball with two goes 1, 2 on the way in and 1,
    // 0 on the way out, and is forgotten only at 0.
    if (trackedBall_.get() == &object) ++trackedColliders_;
  } else if (ManipulatedBall::Of(object)) {
    // A big ball with several colliders is listed once for each; each exit removes one entry, so
    // it stays listed until the last has left.
    CollidedBigBallArray.emplace_back(&object);
    if (CollidedBigBallArray.size() == 1) StartRoutine(BigBallWatcher());
    CheckBigBalls();
  }
  bool pulling = effector && effector->enabled();
  if (IsPlayerBall(other) && useCollisionHinge && pulling)
    if (auto* hinge = GetComponent<AutoMagnetHinge>())
      hinge->DoStartMagnetHinge(CollisionHingeTime, other.attachedRigidbody(), CollisionHingeMinDist);
}

void MagnetObj::OnTriggerExit2D(Collider2D& other) {
  GameObject& object = other.gameObject();
  if (IsPlayerBall(other)) {
    if (trackedBall_.get() == &object && --trackedColliders_ <= 0) {
      trackedBall_ = nullptr;
      trackedBody_ = nullptr;
      PointerToCollision = nullptr;
      trackedColliders_ = 0;
      if (useCollisionHinge && UseCollisionHingeExit)
        if (auto* hinge = GetComponent<AutoMagnetHinge>()) hinge->DoDisableHinge();
    }
    return;
  }
  if (ManipulatedBall::Of(object)) {
    auto it = std::find_if(CollidedBigBallArray.begin(), CollidedBigBallArray.end(),
                           [&](const Ref<GameObject>& b) { return b.get() == &object; });
    if (it != CollidedBigBallArray.end()) CollidedBigBallArray.erase(it);
  }
  CheckBigBalls();
}

void MagnetObj::CheckBigBalls() {
  IsCollidedMagnetByBigBall = !CollidedBigBallArray.empty();
  float nearest = kNoBigBall;
  firstCollidedBall = nullptr;
  for (const Ref<GameObject>& ball : CollidedBigBallArray) {
    GameObject* b = ball.get();
    if (!b) continue;
    float d = Vec2::Distance(Position(), b->transform().position());
    if (d < nearest) {
      nearest = d;
      firstCollidedBall = b;
    }
  }
  // Without a tracked player ball the previous decision stands. A big ball at distance 2 blocks a
  // player's ball at 3; at equal distances it does not.
  if (Rigidbody2D* body = BallBody())
    DisableMagnetByBigBall = !CollidedBigBallArray.empty() && nearest < Vec2::Distance(Position(), body->position());
}

Routine MagnetObj::BigBallWatcher() {
  IsCollidedMagnetByBigBall = true;
  co_await NextFrame();
  for (;;) {
    if (CollidedBigBallArray.empty()) {
      IsCollidedMagnetByBigBall = false;
      co_return;
    }
    // Destroyed balls may never report an exit, so their empty entries are removed here. The
    // watcher ends once the list is empty, and the next first entry starts a new one.
    std::erase_if(CollidedBigBallArray, [](const Ref<GameObject>& b) { return !b; });
    co_await NextFrame();
  }
}

void MagnetObj::SetPull(bool on) {
  if (PointEffector2D* e = effector.get()) e->SetEnabled(on);
}

void MagnetObj::SetArea(bool on) {
  if (BoxCollider2D* a = area.get()) a->SetEnabled(on);
}

void MagnetObj::ShowWaves(bool shown) {
  for (const Ref<GameObject>& wave : WawesObjects)
    if (GameObject* w = wave.get()) w->SetActive(shown);
}

Vec2 MagnetObj::Position() const { return transform().position(); }

Rigidbody2D* MagnetObj::BallBody() const {
  if (!trackedBall_) return nullptr;
  // Prefers the body the ball itself names and falls back on the one attached to the collider that
  // entered.
  if (Ball* ball = PointerToCollision.get(); ball && ball->rb) return ball->rb.get();
  return trackedBody_.get();
}

void MagnetObj::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("WawesObjects", WawesObjects);
  r.Field("MagnetWaveDuration", MagnetWaveDuration);
  r.Field("MagnetDisabledDelay", MagnetDisabledDelay);
  r.Field("AutomaticHandleMagnet", AutomaticHandleMagnet);
  r.Field("UseDirectAxixActivation", UseDirectAxixActivation);
  r.Field("CollisionXAxixLimit", CollisionXAxixLimit);
  r.Field("CollisionYAxixLimit", CollisionYAxixLimit);
  r.Field("LimitConjucateVelocityCoeff", LimitConjucateVelocityCoeff);
  r.Field("IsDisableByUserBigBall", IsDisableByUserBigBall);
  r.Field("MagnetForceDir", MagnetForceDir);
  r.Field("CheckCorrectSideWallForce", CheckCorrectSideWallForce);
  r.Field("useCollisionHinge", useCollisionHinge);
  r.Field("CollisionHingeMinDist", CollisionHingeMinDist);
  r.Field("CollisionHingeTime", CollisionHingeTime);
  r.Field("UseCollisionHingeExit", UseCollisionHingeExit);
  // From here on the values are run-time state; the tracked ball, its body and its collider count
  // are not registered.
  r.State("MagnetInUse", MagnetInUse);
  r.State("effector", effector);
  r.State("area", area);
  r.State("PointerToCollision", PointerToCollision);
  r.State("CollisionLimitDir", CollisionLimitDir);
  r.State("CollidedBigBallArray", CollidedBigBallArray);
  r.State("IsCollidedMagnetByBigBall", IsCollidedMagnetByBigBall);
  r.State("DisableMagnetByBigBall", DisableMagnetByBigBall);
  r.State("firstCollidedBall", firstCollidedBall);
}

void MagnetObj::Describe(ClassBuilder& t) {
  t.Method("pushByUser", &MagnetObj::pushByUser)
      .Method("checkSideTooltipConditions", &MagnetObj::checkSideTooltipConditions)
      .Method("correctClampMagnetForce", &MagnetObj::correctClampMagnetForce)
      .Summary("A magnet that pulls the ball with its point effector for a wave at a time.");
}
