/*
 * Runs a ball from press to removal. A press puts it kinematic on the hook, Hold moves it with the
 * pointer or the keys while a routine redraws the predicted path, and the release turns on the
 * spring and starts Launch. Launch frees the ball and then hands over to StopWatch, which expires
 * it once it has stayed slow. Collisions feed a ring of recent points used to detect endless
 * bouncing, as well as sounds, sparks and the trail. Before a ball goes, an inactive copy of its
 * template is prepared as the next one, handed on through the statics nObj and nextBallStatic.
 */
#include "game/ball/Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/MainPlayer.h"
#include "game/ball/PredictedPath.h"
#include "game/ball/Touchable.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/PlaneObj.h"
#include "game/menus/MenuState.h"

HOLESHOT_COMPONENT(Ball);
HOLESHOT_RUN_STATICS(Ball);

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kLaunchPush = 25.f;
constexpr float kSlowForEndless = 0.5f;
// Serves both as the distance under which two collision points count as one spot and as the length
// under which a ring entry counts as empty.
constexpr float kSameSpot = 0.1f;
constexpr int kRingSize = 9;
constexpr float kFadeSpeed = 0.5f;
constexpr float kSparkAngleOffset = 86.211f;
constexpr float kFarAway = 1000.f;

void Play(const char* key) {
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play(key, false);
}

Vec2 ScreenToWorld(Vec2 screen) {
  if (Camera* cam = Camera::main()) {
    Vec3 w = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0.f));
    return {w.x, w.y};
  }
  // Without a main camera the input hook converts the point; without that hook too, the screen
  // point is returned unchanged.
  return Input::screenToWorld ? Input::screenToWorld(screen) : screen;
}
/// The world point of the pointer the input reader selected (the mouse without a reader).
Vec2 TouchWorldPoint() {
  Touchable* t = LevelObjects::Reader();
  return ScreenToWorld(t ? t->touchPos() : Input::mousePosition());
}

/// A copy of the object that never runs its set-up until it is activated: it is made under an
/// inactive holder, switched off, then moved to the scene root.
GameObject* InactiveCopy(const GameObject& original, const char* name) {
  GameObject* holder = GameObject::Create("(copying)");
  holder->SetActive(false);
  Transform& t = original.transform();
  GameObject* copy = Object::Instantiate(original, t.position(), t.rotation(), &holder->transform());
  // Must come before the move to the scene root: out from under the inactive holder, a copy still
  // switched on would become active and run its Awake.
  copy->SetActive(false);
  copy->transform().SetParent(nullptr);
  if (name) copy->SetName(name);
  Object::Destroy(holder);
  return copy;
}

/// What the aiming path bounces off: no trigger, effector field, prop or part of the ball itself;
/// the launch ray also passes the placing fields. Only the nearest such hit matters, so a ray
/// stops there rather than listing every hit.
class BallPathSurfaces {
 public:
  // The tests are built once here, and Cast only picks between them. Both read the ball and body
  // through this object.
  BallPathSurfaces(const GameObject& ball, const Rigidbody2D* body)
      : ball_(&ball),
        body_(body),
        launch_([this](const Collider2D& c) { return Bounces(c) && !c.gameObject().CompareTag("Placefield"); }),
        later_([this](const Collider2D& c) { return Bounces(c); }) {}
  // The stored tests capture this, so those of a copied object would still point at the original.
  BallPathSurfaces(const BallPathSurfaces&) = delete;
  BallPathSurfaces& operator=(const BallPathSurfaces&) = delete;

  RaycastHit2D Cast(Vec2 origin, Vec2 direction, float distance, bool first) const {
    return Physics2D::Raycast(origin, direction, distance, Physics2D::DefaultRaycastLayers, false,
                              first ? launch_ : later_);
  }

 private:
  static constexpr int kPropLayer = 8;
  bool Bounces(const Collider2D& c) const {
    if (c.usedByEffector || c.isTrigger) return false;
    const GameObject& object = c.gameObject();
    // The body comparison also excludes colliders on child objects that are attached to the ball's
    // body. Without a body only the ball's own object is excluded.
    return &object != ball_ && object.layer != kPropLayer && !(body_ && c.attachedRigidbody() == body_);
  }
  const GameObject* ball_;
  const Rigidbody2D* body_;
  Physics2D::ColliderTest launch_;
  Physics2D::ColliderTest later_;
};
}  // namespace

// --- statics and hooks ---

void Ball::ChangeBallPower(float multipler) { maxDragDistance = Mathf::Clamp(maxDragDistance * multipler, 0.5f, 2.f); }

// Despite the plural, a single active ball that has been launched is enough for true.
bool Ball::CheckForHasManyBalls() {
  for (Ball* b : FindObjectsOfType<Ball>())
    if (b->gameObject().activeInHierarchy() && b->isPushed) return true;
  return false;
}

// The statics outlive the balls, so a new run must drop the old references and undo the changes
// made by ChangeBallPower.
void Ball::ResetForNewRun() {
  maxDragDistance = 2.f;
  nObj = nullptr;
  nextBallStatic = nullptr;
}

// --- set-up ---

void Ball::Awake() {
  MakePathLines();
  // Takes the catapult only when it is free; a ball that wakes while another sits there stays
  // unregistered.
  if (MainPlayer* mp = LevelObjects::Catapult(); mp && !mp->IsAlreadyHaveBall) mp->SetBallObject(this);
  isPushed = false;
  if (PhantomeObject) PhantomeObject->SetActive(false);
  if (rb) rb->SetIsKinematic(true);
  SetSpring(false);
  // nObj holds the prepared successor. Clearing it here lets this ball prepare one of its own
  // later, as that is done only while nObj is null.
  nObj = nullptr;
  StartRoutine(RedrawCatapultLater());
  GameConditions* rules = LevelObjects::Rules();
  if (rb && rules) rb->drag = rules->ballLinearDrag;
  // Taken before the spark and the trail leave the hierarchy, so the template is copied with them
  // still in place. The copy must be inactive: if its Awake ran, it would copy itself in turn
  // without end.
  nextBall = InactiveCopy(gameObject(), "Ball");
  if (GameObject* spark = CollisionVisualprefab.get()) {
    spark->SetActive(false);
    spark->transform().SetParent(nullptr);
  }
  StartRoutine(ImpactTrail());
  // A zero in the rules means no override, and the ball keeps its own releaseSpeedConstant.
  if (rules && !Mathf::Approximately(rules->releaseBallSpeed, 0.f)) releaseSpeedConstant = rules->releaseBallSpeed;
  if (auto* circle = GetComponent<CircleCollider2D>()) initalSphereRadius = circle->radius;
}

// Makes three lines at the scene root, where they do not move with the ball. Without a template
// the list stays empty and RenderLineObject draws nothing.
void Ball::MakePathLines() {
  LineObjectInScene.clear();
  if (!LinRendere1) return;
  for (int i = 0; i < 3; ++i) LineObjectInScene.emplace_back(Instantiate(*LinRendere1, nullptr));
}

void Ball::OnDestroy() {
  // The lines and templates this ball detached into the scene go with it.
  for (auto& line : LineObjectInScene)
    if (line) Destroy(&line->gameObject());
  // A template still under the ball is destroyed along with its parent, so only a detached one
  // needs its own call.
  if (GameObject* spark = CollisionVisualprefab.get(); spark && !spark->transform().IsChildOf(transform()))
    Destroy(spark);
  if (TrailRenderer* trail = tr.get(); trail && !trail->transform().IsChildOf(transform()))
    Destroy(&trail->gameObject());
  // A ball removed while it sat in the catapult leaves the catapult free for the next one.
  if (MainPlayer* mp = MainPlayer::_instance.get(); mp && mp->BallObject == this) mp->IsAlreadyHaveBall = false;
}

// Waits releaseTime before redrawing the catapult, and skips it if a launch has begun in the
// meantime.
Routine Ball::RedrawCatapultLater() {
  co_await Seconds(releaseTime);
  if (!GameManager::GameBallPushStarted)
    if (MainPlayer* mp = LevelObjects::Catapult()) mp->PositionLineDrawUpdate();
}

// --- per frame ---

void Ball::Update() {
  Vec2 velocity = BodyVelocity();
  Vec2 direction = Mathf::Unit(velocity);
  float dt = Time::deltaTime;
  VelocityMagnitude = velocity.magnitude();
  // Smoothed speed that closes 0.93 of the gap per second. With dt 0.02 and a jump from 0 to 10 it
  // moves by 0.186 in the first frame, so a sudden gain stands out against it in MassBoost.
  prevInertiaVal += dt * (VelocityMagnitude - prevInertiaVal) * 0.93f;
  prevInertiaVec += (direction - prevInertiaVec) * (0.93f * dt);
  // Each HandlePhantomBall call adds one and each frame takes one away. When the calls stop, the
  // count runs down to zero and the real sprite comes back.
  if (toggle_phantomUpdate > 0 && --toggle_phantomUpdate == 0) {
    if (PhantomeObject) PhantomeObject->SetActive(false);
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(true);
  }
  // Keeps the direction from before an impact, which OnCollisionEnter2D compares with the
  // direction after it.
  if (!doCollided) PrevVelocityDir = direction;
  if (!isPushed && VelocityMagnitude < kSlowForEndless) endlessCollisionDetect = false;
  if (endlessCollisionDetect) {
    // The endless state lapses when no new collision is recorded for 1.2 times the longest
    // interval among the selected ones. If that interval was 0.5 seconds, it ends after 0.6.
    float longest = 0.f;
    for (int slot : selectedCollArrContinuos)
      if (slot >= 0 && slot < static_cast<int>(stackCollArrTime.size()))
        longest = std::max(longest, stackCollArrTime[static_cast<std::size_t>(slot)]);
    if (Time::time - timeFromPreviosCollision > 1.2f * longest) endlessCollisionDetect = false;
  }
  if (isPressed) Hold();
  if (InertialForceAllowed) MassBoost();
}

void Ball::Hold() {
  if (Touchable* t = LevelObjects::Reader()) t->OtherActionEvent();
  // A held ball moves only before launch and while the game is active; losing either leaves it
  // where it was.
  if (isPushed || !MenuState::GameActive() || !rb || !hook) return;
  Vec2 anchor = hook->position();
  // Keys give an angle and a length around the hook. The pointer gives a world point, less the
  // offset at which the ball was grabbed.
  Vec2 target = keyAimed
                    ? anchor + Vec2{std::cos(keyAimAngle / kRadToDeg), std::sin(keyAimAngle / kRadToDeg)} * keyAimPull
                    : TouchWorldPoint() - TouchUserOffset;
  Dir = Mathf::Unit(target - anchor);
  // A quarter turn is added so that a pull straight down, at -90 degrees, leaves the arrow
  // unrotated.
  float angle = (std::atan2(Dir.y, Dir.x) + Mathf::PI / 2.f) * kRadToDeg;
  // Changes are summed with their sign, so turning back and forth cancels out until AimChange
  // reads and clears the sum.
  PerSecDergesChangeCounter += angle - PerSecDergesPrevVal;
  PerSecDergesPrevVal = angle;
  if (ArrowDisplay) ArrowDisplay->transform().SetLocalRotation(angle);
  float d = Vec2::Distance(target, anchor);
  // Past the limit the ball stays on the circle around the hook. With a limit of 2 and a pull of 3
  // it sits 2 away and the reported stretch is 1.
  if (d > maxDragDistance) target = anchor + Dir * maxDragDistance;
  rb->SetPosition(target);
  if (PlayerStats* stats = PlayerStats::_instance.get())
    stats->percentStartedStrech = std::min(d, maxDragDistance) / maxDragDistance;
}

void Ball::MassBoost() {
  if (!rb) return;
  PlayerStats* stats = PlayerStats::_instance.get();
  GameConditions* rules = LevelObjects::Rules();
  float launchSpeed = stats ? stats->MaxStartedSpeed : 0.f;
  float target = rules ? rules->velocityLevelTargetBallVelocity : 0.f;
  // The highest of the three limits counts. A smoothed speed of 8, a launch speed of 10 and a
  // level target of 9 give 12.
  float threshold = std::max({prevInertiaVal * 1.2f, launchSpeed * 1.2f, target});
  // The test for a mass of 1 keeps the boost from starting again while the ball is already heavy.
  if (VelocityMagnitude > threshold && stats && stats->isMaxVelocityRegistred && Mathf::Approximately(rb->mass, 1.f)) {
    rb->mass = 20.f;
    Log::Info("Velocity is maximazed!");
    StartRoutine(MassRevert());
  }
}

// Keeps the raised mass for at least four seconds, then until the speed is no longer above both
// the smoothed speed divided by 1.2 and the launch speed less 0.1.
Routine Ball::MassRevert() {
  co_await Seconds(4.f);
  auto fast = [this] {
    PlayerStats* stats = PlayerStats::_instance.get();
    float launchSpeed = stats ? stats->MaxStartedSpeed : 0.f;
    return VelocityMagnitude > std::max(prevInertiaVal / 1.2f, launchSpeed - 0.1f);
  };
  while (fast()) co_await NextFrame();
  if (rb) rb->mass = 1.f;
}

void Ball::RevertNormallMass() {
  if (InertialForceAllowed) StartRoutine(RevertMassLater());
}

// Restores the mass after a short wait whatever the speed, without waiting for MassRevert.
Routine Ball::RevertMassLater() {
  co_await Seconds(0.3f);
  if (rb) rb->mass = 1.f;
}

// Prefers the body's position to the transform's, which serves only when there is no body.
Vec2 Ball::BodyPosition() const {
  if (rb) return rb->position();
  Vec3 p = transform().position();
  return {p.x, p.y};
}

// The spring acts on the free ball only: held, the ball is kinematic and a joint between two
// bodies without mass has nothing to act on (the physics world is not given one).
void Ball::SetSpring(bool on) {
  if (auto* spring = GetComponent<SpringJoint2D>()) spring->SetEnabled(on);
}

Vec2 Ball::BodyVelocity() const { return rb ? rb->velocity() : Vec2{}; }

// --- press, hold and release ---

void Ball::OnMouseDown() {
  if (!MenuState::GameActive() || isPressed || isPushed) return;
  // Remembered until the release, since isPressed is set only later by PressConfirm and a quick
  // click may end before that.
  pressAccepted_ = true;
  if (ArrowDisplay) ArrowDisplay->SetActive(true);
  StopRoutine(aimRoutine_);
  aimRoutine_ = StartRoutine(AimChange());
  // The ball goes onto the hook at rest and kinematic, so that only Hold moves it while it is
  // aimed.
  if (rb && hook) {
    rb->SetPosition(hook->position());
    rb->SetVelocity({});
    rb->SetIsKinematic(true);
  }
  SetSpring(false);
  GameManager::Ball_user_manipulation = true;
  // An earlier path routine would still be running if the ball was not launched, and two of them
  // would draw into the same lines.
  StopRoutine(pathRoutine_);
  pathRoutine_ = StartRoutine(PredictedPathRoutine());
  StopRoutine(pressRoutine_);
  pressRoutine_ = StartRoutine(PressConfirm());
}

// Begins the hold no sooner than the next frame, and with an input reader only once it reports the
// touch as handled. If the reader goes away, the wait ends.
Routine Ball::PressConfirm() {
  co_await NextFrame();
  for (Touchable* t = LevelObjects::Reader(); t && !t->isTouchHandled(); t = LevelObjects::Reader())
    co_await NextFrame();
  // Keeps the ball from jumping to the finger. With the pointer at (3, 1) and the ball at (2.8,
  // 1.1) the offset is (0.2, -0.1), and Hold gets the ball's own position back.
  TouchUserOffset = TouchWorldPoint() - BodyPosition();
  isPressed = true;
}

void Ball::OnMouseUp() {
  // A release launches only a ball whose press was taken: a press made while the game was not
  // active must not turn into a launch once it is.
  if (!MenuState::GameActive() || isPushed || !pressAccepted_) return;
  pressAccepted_ = false;
  if (rb && hook) {
    Vec2 anchor = hook->position();
    // A release almost on the hook becomes a short pull straight down. With a limit of 2, anything
    // closer than 0.1 is moved to 0.2 below the hook.
    if (Vec2::Distance(rb->position(), anchor) < 0.05f * maxDragDistance)
      rb->SetPosition(anchor + Vec2{0.f, -0.1f * maxDragDistance});
  }
  if (ArrowDisplay) ArrowDisplay->SetActive(false);
  StopRoutine(aimRoutine_);
  // Without this, a click shorter than the confirmation would have isPressed set after the ball
  // was already released.
  StopRoutine(pressRoutine_);
  auto circles = gameObject().GetComponents<CircleCollider2D>();
  // Only the second circle is switched off; the first stays as the collider whose radius the path
  // and wall checks read.
  if (circles.size() > 1) circles[1]->SetEnabled(false);
  GameManager::Ball_user_manipulation = false;
  isPressed = false;
  keyAimed = false;
  // The body must be dynamic before the spring is switched on, because the joint cannot move a
  // kinematic one.
  if (rb) rb->SetIsKinematic(false);
  SetSpring(true);
  StartRoutine(Launch());
}

bool Ball::CancelShot() {
  if (!IsAiming()) return false;
  pressAccepted_ = false;
  isPressed = false;
  keyAimed = false;
  StopRoutine(aimRoutine_);
  StopRoutine(pressRoutine_);
  // After a launch the path routine ends by itself and hides the lines. Here isPushed stays false,
  // so it has to be stopped and the lines hidden by hand.
  StopRoutine(pathRoutine_);
  for (Ref<LineRenderer>& line : LineObjectInScene)
    if (line) line->gameObject().SetActive(false);
  if (ArrowDisplay) ArrowDisplay->SetActive(false);
  // Back to the same resting state as after a press, so the next press starts from the hook.
  if (rb && hook) {
    rb->SetPosition(hook->position());
    rb->SetVelocity({});
    rb->SetIsKinematic(true);
  }
  GameManager::Ball_user_manipulation = false;
  if (PlayerStats* stats = PlayerStats::_instance.get()) stats->percentStartedStrech = 0.f;
  if (MainPlayer* mp = LevelObjects::Catapult()) mp->PositionLineDrawUpdate();
  return true;
}

// The first call starts an aim through OnMouseDown, and the same call already applies its turn and
// pull. Later calls only change the stored angle and length, which Hold turns into a position.
void Ball::KeyAim(float turnDegrees, float pullChange) {
  if (!MenuState::GameActive() || isPushed) return;
  if (!IsAiming()) {
    OnMouseDown();
    if (!pressAccepted_) return;
    // The keys need no finger to settle: the hold begins at once, pulled straight down.
    StopRoutine(pressRoutine_);
    isPressed = true;
    keyAimed = true;
    keyAimAngle = -90.f;
    keyAimPull = 0.5f * maxDragDistance;
    TouchUserOffset = {};
  }
  if (!keyAimed) return;  // the pointer holds this ball
  // Wraps the angle into -180 to 180, so 170 plus a turn of 20 becomes -170 and long turning does
  // not let it grow.
  keyAimAngle = std::remainder(keyAimAngle + turnDegrees, 360.f);
  keyAimPull = Mathf::Clamp(keyAimPull + pullChange, 0.f, maxDragDistance);
}

void Ball::KeyRelease() {
  if (!keyAimed || !isPressed) return;
  Hold();  // the ball stands where the keys aimed it, whatever the frame order
  // Cleared only after Hold, which would otherwise place the ball by the pointer.
  keyAimed = false;
  OnMouseUp();
}

Routine Ball::Launch() {
  isPushed = true;
  // The list is copied first, so a listener that adds or removes signals does not disturb the
  // loop.
  auto signals = onReleaseObjectSignal;
  for (auto& signal : signals)
    if (signal) signal();
  GameManager::GameBallPushStarted = true;
  if (MainPlayer* mp = LevelObjects::Catapult()) mp->DelayedStart();
  // The spring pulls the ball for releaseTime and is then switched off, which lets the ball fly
  // free.
  co_await Seconds(releaseTime);

  SetSpring(false);
  GameConditions* rules = LevelObjects::Rules();
  float push = kLaunchPush * (rules ? rules->initalBallVelocityPercentage : 1.f);
  // The force follows the current velocity, so it adds speed without turning the ball, and a
  // stronger pull gets a stronger push.
  if (rb) rb->AddForce(rb->velocity() * push);
  co_await Seconds(0.1f);

  // Read a little after the push, so that the speed measured by Update includes it. This is the
  // launch speed that MassBoost later compares with.
  float speed = VelocityMagnitude;
  prevInertiaVec = Mathf::Unit(BodyVelocity());
  if (PlayerStats* stats = PlayerStats::_instance.get()) {
    stats->RegisterMaxVelocity(speed);
    stats->CurrentStartedSpeed = speed;
  }
  CalculateNextWallDist();
  co_await StopWatch();
}

Routine Ball::StopWatch() {
  Ref<PlaneObj> plane = PlaneObj::LevelPlaneInstance();
  GameConditions* rules = LevelObjects::Rules();
  int count = 8;
  float period = (rules && rules->highSenseForceLevel ? 5.7f : 2.f) / 8.f;
  while (true) {
    // A ball that is already ending (fading after a goal, say) is watched no longer: expiring it
    // again would restart its fade.
    if (isFading) co_return;
    if (VelocityMagnitude > releaseSpeedConstant) {
      count = 4;
    } else if (count <= 0) {
      // Without a template there could be no successor, so the watch ends and the ball stays in
      // play.
      if (!nextBall) co_return;
      if (!nObj) PrepareNextBall(true);
      BallDestroy(DestroyType::enEXPIRED);
      co_return;
    } else if (BallSleeped || (PlayerStats::_instance && PlayerStats::_instance->infinityApplied)) {
      count = 4;
    }
    // A flying or armed plane may still shoot its bubble at this ball.
    if (plane) {
      // Refills the count while the plane is active, so the ball cannot expire in that time. If
      // there is no plane yet, it is looked up again at each check.
      if (plane->gameObject().activeInHierarchy()) count = 4;
    } else {
      plane = PlaneObj::LevelPlaneInstance();
    }
    count -= 1;
    co_await Seconds(period);
  }
}

// Copies the template into nObj and leaves nextBallStatic pointing at the template itself. Both
// are set before the driver is told, since CreateBall on the new ball reads nextBallStatic.
void Ball::PrepareNextBall(bool nameIt) {
  if (!nextBall) return;
  GameObject* copy = InactiveCopy(*nextBall, nameIt ? "Ball" : nullptr);
  nObj = copy->GetComponent<Ball>();
  nextBallStatic = nextBall->GetComponent<Ball>();
  if (GameManager* gm = LevelObjects::Driver()) gm->CreateBall();
}

void Ball::CreateBall() {
  // The template reference is taken before the activation, which may run Awake at once.
  nextBall = nextBallStatic ? &nextBallStatic->gameObject() : nullptr;
  gameObject().SetActive(true);
}

// --- predicted path ---

Routine Ball::AimChange() {
  while (true) {
    // Counts real seconds, so slowed or paused game time does not stretch the measuring period.
    co_await RealSeconds(1.f);
    // Judges the net turn: 40 degrees one way and 30 back count as 10.
    fast_trajectory_changed = std::fabs(PerSecDergesChangeCounter) > PerSecDergesChangeLimit;
    PerSecDergesChangeCounter = 0.f;
  }
}

// Recomputes and redraws until the launch sets isPushed. The lists are emptied after each drawing,
// so if CheckTrajectoryHit returns early no old path is drawn again.
Routine Ball::PredictedPathRoutine() {
  while (!isPushed) {
    CheckTrajectoryHit();
    RenderLineObject();
    HitBallPoints.clear();
    PercentPointsArr.clear();
    // While the aim turns fast the path is refreshed six times less often: an update time of 0.05
    // becomes 0.3 seconds.
    float wait = trajectoryUpdateTime + (fast_trajectory_changed ? 5.f * trajectoryUpdateTime : 0.f);
    co_await Seconds(wait);
  }
  // The aim is spent with the launch: a path left on screen would show where the ball is not going.
  for (Ref<LineRenderer>& line : LineObjectInScene)
    if (line) line->gameObject().SetActive(false);
}

bool Ball::IsOwnCollider(const Collider2D& c) const {
  return &c.gameObject() == &gameObject() || (rb && c.attachedRigidbody() == rb.get());
}

// Builds the surface rule for a single ray; CheckTrajectoryHit shares one rule among all the rays
// of a path.
RaycastHit2D Ball::PathCast(Vec2 origin, Vec2 direction, float distance, bool first) const {
  return BallPathSurfaces(gameObject(), rb.get()).Cast(origin, direction, distance, first);
}

void Ball::CheckTrajectoryHit() {
  if (!rb || !hook) return;
  // The rule is read once for the whole path, and each ray calls it directly.
  BallPathSurfaces surfaces(gameObject(), rb.get());
  auto cast = [&surfaces](Vec2 origin, Vec2 direction, float distance, bool first) {
    return surfaces.Cast(origin, direction, distance, first);
  };
  auto pick = [] { return Random::Range(0, 3); };
  auto* circle = GetComponent<CircleCollider2D>();
  // The path starts at the body's position, not the pointer's, so it matches the pull after Hold
  // has limited it.
  PredictedPath::ComputeInto(rb->position(), hook->position(), maxDragDistance, circle ? circle->radius : 0.f, cast,
                             pick, path_);
  // The path is computed many times a second: the lists trade places rather than being made anew.
  std::swap(HitBallPoints, path_.points);
  std::swap(PercentPointsArr, path_.percents);
  totalDistInThisTrajectory = path_.totalDistance;
}

void Ball::RenderLineObject() {
  if (LineObjectInScene.empty()) return;
  // The lines are kept and refilled: a copy made and destroyed for every refresh changed the scene
  // each aiming frame. They stand in scene order, so the paths move one line towards the first as a
  // new one comes, and the newest is drawn last, over the older ones, as the fresh copies were.
  for (Ref<LineRenderer>& line : LineObjectInScene)
    if (!line && LinRendere1) line = Instantiate(*LinRendere1, nullptr);
  // Swapping neighbours carries the oldest points to the last line, where they are overwritten.
  // Paths a, b, c become b, c, a; the last then takes the new path and the first is cleared,
  // leaving c and the new one.
  for (std::size_t i = 0; i + 1 < LineObjectInScene.size(); ++i) {
    LineRenderer* older = LineObjectInScene[i].get();
    LineRenderer* newer = LineObjectInScene[i + 1].get();
    if (!older || !newer) continue;
    // The active state moves along with the points, so a line that was hidden passes that on to
    // the older one.
    older->gameObject().SetActive(newer->gameObject().activeSelf());
    std::swap(older->positions, newer->positions);
  }
  if (LineRenderer* newest = LineObjectInScene.back().get()) {
    newest->gameObject().SetActive(true);
    // With nothing ahead the line shows what a fresh copy of the template holds.
    if (!HitBallPoints.empty())
      PredictedPath::LinePoints(HitBallPoints, PerPointDistance, newest->positions);
    else if (LinRendere1)
      newest->positions = LinRendere1->positions;
    else
      newest->positions.clear();
  }
  // The oldest path goes, as its copy used to: the path just drawn and the one before it show.
  if (LineRenderer* oldest = LineObjectInScene.front().get(); oldest && LineObjectInScene.size() > 2)
    oldest->positions.clear();
  // Runs from 0 to one below the number of lines; enableDestroyList turns true once every line has
  // had its turn.
  lineObjectCounter += 1;
  if (lineObjectCounter >= static_cast<int>(LineObjectInScene.size())) {
    lineObjectCounter = 0;
    enableDestroyList = true;
  }
}

// --- collisions ---

void Ball::OnCollisionEnter2D(Collision2D& collision) {
  // Still the speed from the last Update, so the sound and the endless check judge the ball as it
  // was before the impact.
  float s = VelocityMagnitude;
  doCollided = true;
  doCollidedForEmitter = true;
  Vec2 position = BodyPosition();
  // Resting contacts and repeated hits on the same spot are left out, or they would fill the ring
  // and look like endless bouncing.
  if (isPushed && s > kSlowForEndless && Vec2::Distance(position, PrevCollisionPoint) > kSameSpot)
    RecordCollision(position);
  PlayCollisionSound(s);
  VisualCollided = true;
  if (collision.contactCount() > 0) {
    NextCollidepoint = collision.GetContact(0).point;
    NextCollideNormal = collision.GetContact(0).normal;
  }
  // A dot product below 0.8 means the ball turned by more than about 37 degrees; a grazing touch
  // shows no spark.
  if (Vec2::Dot(PrevVelocityDir, Mathf::Unit(BodyVelocity())) < 0.8f) ShowSpark();
  doCollided = false;
  CalculateNextWallDist();
  if (CollisionCallbackCounter > 0) {
    // Works on a copy, so an action may register or remove entries, itself included, during the
    // call.
    auto actions = OnCollisionObjectAction;
    for (auto& [id, action] : actions)
      if (action) action(&collision);
  }
}

// Stores the point and the time since the previous one in a ring of nine, then looks for spots hit
// more than once. Pairs count in both orders: bounces A, B, A, B give two for A and two for B, and
// 4 is over the limit of 3. The first three matching slots, here 0, 1 and 2, are kept for the
// average.
void Ball::RecordCollision(Vec2 position) {
  float now = Time::inFixedTimeStep ? Time::fixedTime : Time::time;
  auto slot = static_cast<std::size_t>(StackCollCounter) % kRingSize;
  PrevCollisionPoint = position;
  stackCollArr.resize(kRingSize);
  stackCollArrTime.resize(kRingSize, 0.f);
  selectedCollArrContinuos.resize(3, 0);
  stackCollArr[slot] = position;
  stackCollArrTime[slot] = now - timeFromPreviosCollision;
  timeFromPreviosCollision = now;
  endlessCollisionDetect = false;
  int pairs = 0;
  for (std::size_t j = 0; j < kRingSize; ++j)
    for (std::size_t k = 0; k < kRingSize; ++k) {
      // Entries at zero length are unused or cleared. An empty partner needs no test of its own,
      // as it lies more than kSameSpot away from any point that passes here.
      if (j == k || stackCollArr[j].magnitude() <= kSameSpot) continue;
      if (Vec2::Distance(stackCollArr[j], stackCollArr[k]) >= kSameSpot) continue;
      if (pairs < 3) selectedCollArrContinuos[static_cast<std::size_t>(pairs)] = static_cast<int>(j);
      ++pairs;
    }
  if (pairs > 3) endlessCollisionDetect = true;
  StackCollCounter = (static_cast<int>(slot) + 1) % kRingSize;
}

void Ball::PlayCollisionSound(float speed) const {
  // Entries 2 and 1 of the list are the loud and medium limits, with 9 and 5 in their absence.
  // With those, a speed of 6 plays the medium sound.
  float loud = snd_velocity_val.size() > 2 ? snd_velocity_val[2] : 9.f;
  float medium = snd_velocity_val.size() > 1 ? snd_velocity_val[1] : 5.f;
  if (speed >= loud)
    Play("piehit2");
  else if (speed >= medium)
    Play("SWITCH1");
  else
    Play("SWITCH2");
}

void Ball::ShowSpark() {
  if (!CollisionVisualprefab) return;
  Transform& t = transform();
  GameObject* spark = Instantiate(*CollisionVisualprefab, t.position(), t.rotation());
  // Moved to the contact point while still inactive, since Awake switched the template off, and
  // shown only after that.
  spark->transform().SetPosition(Vec3(NextCollidepoint.x, NextCollidepoint.y, 0.f));
  spark->SetActive(true);
  // Turns the spark along the surface normal. A normal pointing straight up is 90 degrees and
  // gives 3.789.
  spark->transform().SetRotation(std::atan2(NextCollideNormal.y, NextCollideNormal.x) * Mathf::Rad2Deg -
                                 kSparkAngleOffset);
  Destroy(spark, 0.2f);
}

int Ball::RegisterCollisionAction(OnObjectColllisionSignal Signal) {
  // Ids come from a counter and not from list positions, so they stay valid when other entries are
  // removed.
  int id = nextRegistration_++;
  OnCollisionObjectAction.emplace_back(id, std::move(Signal));
  CollisionCallbackCounter += 1;
  return id;
}

void Ball::DeactivateCollisionAction(int registration) {
  auto it = std::find_if(OnCollisionObjectAction.begin(), OnCollisionObjectAction.end(),
                         [registration](const auto& entry) { return entry.first == registration; });
  // An unknown or already removed id changes nothing, which keeps CollisionCallbackCounter equal
  // to the number of entries.
  if (it == OnCollisionObjectAction.end()) return;
  OnCollisionObjectAction.erase(it);
  CollisionCallbackCounter -= 1;
}

// --- look-ahead and trail ---

void Ball::CalculateNextWallDist() { StartRoutine(WallLookAhead()); }

Routine Ball::WallLookAhead() {
  // A short wait, so the ray follows the velocity after the bounce and not the one during the
  // impact.
  co_await Seconds(0.05f);
  // Holds ImpactTrail back until a wall is found; with a ball at rest or nothing ahead it stays
  // false.
  VisualCollided = false;
  Vec2 direction = Mathf::Unit(BodyVelocity());
  if (direction == Vec2{}) co_return;
  RaycastHit2D hit = Physics2D::Raycast(
      BodyPosition(), direction, kFarAway, Physics2D::DefaultRaycastLayers, false,
      [this](const Collider2D& c) { return !c.usedByEffector && !c.isTrigger && !IsOwnCollider(c); });
  if (!hit || hit.distance >= kFarAway) co_return;
  NextCollidepoint = hit.centroid;
  NextCollideNormal = hit.normal;
  CollisionTrailLength = hit.distance;
  VisualCollided = true;
}

Routine Ball::ImpactTrail() {
  while (!tr) co_await NextFrame();
  // Detached so the template does not travel with the ball. OnDestroy removes it for that reason.
  tr->transform().SetParent(nullptr);
  while (true) {
    co_await NextFrame();
    if (!VisualCollided || !tr) continue;
    Vec2 here = BodyPosition();
    // Near means the last quarter of the way: with the wall 8 units off at the look-ahead, the
    // last 2.
    bool nearImpact = Vec2::Distance(here, NextCollidepoint) / CollisionTrailLength < 0.25f;
    // Farther out, the trail goes on only until PrevVisualCollidedPeriod has passed since the last
    // copy.
    if (!nearImpact && Time::time - PrevVisualColidedTimer >= PrevVisualCollidedPeriod) continue;
    // PrevTrailPos stays put during skipped frames, so this measures the way since the last pass
    // that got here. For a length of 8 it must exceed 1.6.
    if (Vec2::Distance(here, PrevTrailPos) > CollisionTrailLength / 5.f) {
      TrailRenderer* copy = Instantiate(*tr, Vec3(here), 0.f);
      copy->gameObject().SetActive(true);
      tr_instanced = copy;
      trailDirection_ = Mathf::Unit(NextCollidepoint - here);
      Destroy(&copy->gameObject(), 2.5f);
      PrevVisualColidedTimer = Time::time;
    }
    // The copy follows while the ball moves within 60 degrees of the direction it had towards the
    // wall. After a bounce back it is left where it was.
    if (tr_instanced && Vec2::Dot(trailDirection_, PrevVelocityDir) > 0.5f)
      tr_instanced->transform().SetPosition(Vec3(here));
    PrevTrailPos = Vec3(here);
  }
}

// --- services for props ---

void Ball::HandlePhantomBall(Transform* rbPhantom) {
  if (!PhantomeObject || !rbPhantom) return;
  Transform& phantom = PhantomeObject->transform();
  phantom.SetPosition(rbPhantom->position());
  phantom.SetRotation(rbPhantom->rotation());
  if (!PhantomeObject->activeSelf()) {
    // The first call adds two in all, so the phantom outlasts the next Update even if that comes
    // before another call.
    toggle_phantomUpdate += 1;
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
  }
  PhantomeObject->SetActive(true);
  toggle_phantomUpdate += 1;
}

void Ball::GenerateAverageCollisionPoint() {
  // The bounds start inside out, so the first point replaces both corners.
  Vec2 lo{1000.f, 1000.f}, hi{-1000.f, -1000.f};
  AverageCollisionVector = {};
  for (int slot : selectedCollArrContinuos) {
    if (slot < 0 || slot >= static_cast<int>(stackCollArr.size())) continue;
    Vec2 p = stackCollArr[static_cast<std::size_t>(slot)];
    AverageCollisionVector += p;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Bounces A, B, A at (1, 2) and (5, 2) average to about (2.33, 2), with a rectangle 4 wide and 0
  // high. GetClosestWallDist reads that shape to choose its directions.
  AverageCollisionVector = AverageCollisionVector / 3.f;
  CollisionRect = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

// Tests the first two directions when the rectangle is wider than high and the next two when it is
// higher than wide, and returns the one with the longest free way. With equal sides nothing is
// tested and the result is (0, 1).
Vec2 Ball::GetClosestWallDist() {
  Vec2 best{0.f, 1.f};
  float bestDistance = -1.f;
  float radius = initalSphereRadius;
  if (auto* circle = GetComponent<CircleCollider2D>()) radius = circle->radius;
  for (std::size_t i = 0; i < SideWallDetect.size() && i < 4; ++i) {
    bool upDown = i < 2 && CollisionRect.width > CollisionRect.height;
    bool sideways = i >= 2 && CollisionRect.height > CollisionRect.width;
    if (!upDown && !sideways) continue;
    Vec2 dir = SideWallDetect[i];
    // Starts 1.1 radii out, beyond the ball's own circle, which the ray would otherwise hit first.
    RaycastHit2D hit = Physics2D::Raycast(BodyPosition() + dir * (radius * 1.1f), dir, kFarAway);
    // A miss counts as 0. As the best starts at -1, the first tested direction is still taken.
    float distance = hit ? hit.distance : 0.f;
    if (distance > bestDistance) {
      bestDistance = distance;
      best = dir;
    }
  }
  return best;
}

void Ball::clearAllColissionPoints() {
  Log::Info("Collision area cleared!");
  // RecordCollision skips zero points, so clearing them is enough to forget the old spots; the
  // times and the write position stay.
  for (Vec2& p : stackCollArr) p = {};
  endlessCollisionDetect = false;
}

// --- end of ball ---

void Ball::BallDestroy(DestroyType destroyEnum) {
  switch (destroyEnum) {
    case DestroyType::enGOAL:
      // A successor is made only if none is waiting, so two endings in a row do not prepare two
      // balls.
      if (!nObj) PrepareNextBall(true);
      if (rb) {
        rb->SetAngularVelocity(0.f);
        rb->SetVelocity({});
      }
      StartRoutine(Fade());
      break;
    // No successor is made here: StopWatch prepares it before it expires the ball.
    case DestroyType::enEXPIRED:
      StartRoutine(Fade());
      break;
    case DestroyType::enDESTRUCTED:
      if (!nObj) PrepareNextBall(false);
      StartRoutine(SmokeRemoval());
      break;
  }
}

Routine Ball::Fade() {
  if (rb) {
    rb->SetIsKinematic(true);
    rb->SetVelocity({});
    rb->SetAngularVelocity(0.f);
  }
  // Also tells StopWatch to stop, so a ball fading after a goal is not expired a second time.
  isFading = true;
  float timer = 0.f;
  while (timer < 1.f) {
    co_await NextFrame();
    // Cleared by DisableDestroy: the fade holds where it is.
    if (!isFading) continue;
    // At a rate of 0.5 the fade takes 2 seconds of game time, and after 1 second the sprite is
    // half transparent.
    timer += Time::deltaTime * kFadeSpeed;
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = Color(1.f, 1.f, 1.f, 1.f - std::min(timer, 1.f));
  }
  // The driver is told while this ball still exists; destruction is requested last.
  if (GameManager* gm = LevelObjects::Driver()) gm->CheckPushState();
  Destroy(&gameObject());
}

Routine Ball::SmokeRemoval() {
  if (CollisionVisualprefab) CollisionVisualprefab->SetActive(false);
  Play("thud");
  if (rb) {
    rb->SetVelocity({});
    rb->SetAngularVelocity(0.f);
  }
  if (GameObject* smoke = SwitchedParticle::SWsmoke.get()) {
    Transform& t = transform();
    Instantiate(*smoke, t.position(), t.rotation())->SetActive(true);
  }
  // The ball stands still for a moment under the smoke before it is removed.
  co_await Seconds(0.1f);
  if (GameManager* gm = LevelObjects::Driver()) gm->CheckPushState();
  Destroy(&gameObject());
}

// --- reflection ---

void Ball::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("rb", rb);
  r.Field("hook", hook);
  r.Field("releaseTime", releaseTime);
  r.Field("ArrowDisplay", ArrowDisplay);
  r.Field("releaseSpeedConstant", releaseSpeedConstant);
  r.Field("trajectoryUpdateTime", trajectoryUpdateTime);
  r.Field("LinRendere1", LinRendere1);
  r.Field("PerPointDistance", PerPointDistance);
  r.Field("PerSecDergesChangeLimit", PerSecDergesChangeLimit);
  r.Field("InertialForceAllowed", InertialForceAllowed);
  r.Field("snd_velocity_val", snd_velocity_val);
  r.Field("CollisionVisualprefab", CollisionVisualprefab);
  r.Field("SideWallDetect", SideWallDetect);
  r.Field("tr", tr);
  r.Field("PrevVisualCollidedPeriod", PrevVisualCollidedPeriod);
  r.Field("PhantomeObject", PhantomeObject);

  r.State("Dir", Dir);
  r.State("TouchUserOffset", TouchUserOffset);
  r.State("isPressed", isPressed);
  r.State("keyAimed", keyAimed);
  r.State("keyAimAngle", keyAimAngle);
  r.State("keyAimPull", keyAimPull);
  r.State("isPushed", isPushed);
  r.State("BallSleeped", BallSleeped);
  r.State("initalSphereRadius", initalSphereRadius);
  // The empty setter makes the property read-only: a write is accepted and ignored.
  r.Property<float>(
      "InitalSphereRadius", [this] { return initalSphereRadius; }, [](float) {});
  r.State("nextBall", nextBall);
  r.State("LineObjectInScene", LineObjectInScene);
  r.State("lineObjectCounter", lineObjectCounter);
  r.State("enableDestroyList", enableDestroyList);
  r.State("HitBallPoints", HitBallPoints);
  r.State("PercentPointsArr", PercentPointsArr);
  r.State("totalDistInThisTrajectory", totalDistInThisTrajectory);
  r.State("PerSecDergesChangeCounter", PerSecDergesChangeCounter);
  r.State("PerSecDergesPrevVal", PerSecDergesPrevVal);
  r.State("fast_trajectory_changed", fast_trajectory_changed);

  r.State("VelocityMagnitude", VelocityMagnitude);
  r.State("prevInertiaVal", prevInertiaVal);
  r.Property<float>(
      "InertiaVelocityMagnitude", [this] { return prevInertiaVal; }, [](float) {});
  r.State("prevInertiaVec", prevInertiaVec);
  r.Property<Vec2>(
      "InertiaVelocityNormalizedVec", [this] { return prevInertiaVec; }, [](Vec2) {});
  r.State("PrevVelocityDir", PrevVelocityDir);
  r.State("doCollided", doCollided);
  r.State("doCollidedForEmitter", doCollidedForEmitter);
  r.Property<bool>(
      "DoCollidedForEmitter", [this] { return doCollidedForEmitter; }, [](bool) {});
  r.State("stackCollArr", stackCollArr);
  r.State("stackCollArrTime", stackCollArrTime);
  r.State("StackCollCounter", StackCollCounter);
  r.State("selectedCollArrContinuos", selectedCollArrContinuos);
  r.State("timeFromPreviosCollision", timeFromPreviosCollision);
  r.State("PrevCollisionPoint", PrevCollisionPoint);
  r.State("endlessCollisionDetect", endlessCollisionDetect);
  r.State("AverageCollisionVector", AverageCollisionVector);
  r.State("NextCollidepoint", NextCollidepoint);
  r.State("NextCollideNormal", NextCollideNormal);
  r.State("CollisionTrailLength", CollisionTrailLength);
  r.State("VisualCollided", VisualCollided);
  r.State("tr_instanced", tr_instanced);
  r.State("PrevTrailPos", PrevTrailPos);
  r.State("PrevVisualColidedTimer", PrevVisualColidedTimer);
  r.State("toggle_phantomUpdate", toggle_phantomUpdate);
  r.State("CollisionCallbackCounter", CollisionCallbackCounter);
  r.State("isFading", isFading);
}

void Ball::Describe(ClassBuilder& t) {
  t.Summary("The player's ball: press, pull, aim, launch, flight, collisions and its end.");
  // Registered by address, so a reader gets the current value and not the one at registration.
  t.Static("maxDragDistance", &maxDragDistance);
  t.Static("nObj", &nObj);
  t.Static("nextBallStatic", &nextBallStatic);
  t.StaticMethod("ChangeBallPower", &Ball::ChangeBallPower);
  t.StaticMethod("CheckForHasManyBalls", &Ball::CheckForHasManyBalls);
  t.Method("BallDestroy", &Ball::BallDestroy);
  t.Method("CancelShot", &Ball::CancelShot);
  t.Method("KeyAim", &Ball::KeyAim);
  t.Method("KeyRelease", &Ball::KeyRelease);
  t.Method("CreateBall", &Ball::CreateBall);
  t.Method("HandlePhantomBall", &Ball::HandlePhantomBall);
  t.Method("RevertNormallMass", &Ball::RevertNormallMass);
  t.Method("GenerateAverageCollisionPoint", &Ball::GenerateAverageCollisionPoint);
  t.Method("GetClosestWallDist", &Ball::GetClosestWallDist);
  t.Method("clearAllColissionPoints", &Ball::clearAllColissionPoints);
  t.Method("DisableDestroy", &Ball::DisableDestroy);
  t.Method("CalculateNextWallDist", &Ball::CalculateNextWallDist);
  t.Method("CheckTrajectoryHit", &Ball::CheckTrajectoryHit);
  t.Method("RenderLineObject", &Ball::RenderLineObject);
}
