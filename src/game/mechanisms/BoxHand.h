#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "game/hazards/OnetriggerBase.h"

class Ball;
class Rigidbody2D;

/// A punching arm in a box. Touched (or through its button), the arm extends, holds and slowly
/// retracts; a ball in front of it is sent off: carried along a line to `RefToTarget`, pushed once
/// towards it, or, without a target, thrown sideways. Its child areas relay their contacts here:
/// a front trigger area, where the ball is "prepared", and the arm's solid collider.
/// Poses blend from 0 (rest) to 1 (pushed); speeds in world units per second.
class BoxHand final : public Component, public OnetriggerBase {
 public:
  /// A carried push began in a velocity level.
  using OnPushActed = std::function<void()>;
  /// The arm hit the ball while its target is a velocity target.
  using OnWinActed = std::function<void()>;

  // --- designer ---
  /// The arm's parts in the rest pose (templates, hidden at set-up).
  std::vector<Ref<GameObject>> AssignedObjectsStateNorm;
  /// The same parts, in the same order, in the pushed pose (templates, hidden at set-up).
  std::vector<Ref<GameObject>> AssignedObjectsStatePush;
  /// Where the ball is sent; optional.
  Ref<GameObject> RefToTarget;
  /// Extension speed, pose fraction per second.
  float animTime_speed = 0.2f;
  /// A touch nearer than this to the third part punches.
  float activationRadius = 1.5f;
  /// Carry the ball to the target (otherwise push it once).
  bool needHandleBallAfter = true;
  /// Long-distance carrying: stops within 0.9 of the target, the arm stops at the ball, and the
  /// ball must have entered the front area.
  bool UseLongDistType = false;
  bool UseVerticalCollide = false;
  /// In a velocity level, this hand may be slowed by a ball in front of it.
  bool levelVelocityMainBoxHand = false;
  /// An inactive target counts as no target.
  bool CorrectForceForOneTarget = false;
  /// Divides the extension speed while slowed.
  float lowSpeedCoeff = 5.f;
  /// Skip the direction blend after a sideways throw.
  bool isNotNeedSpherize = false;
  /// Gain of the carrying controller, per second.
  float PositionCorrectConstant = 2.f;
  /// Impulse strength and least carrying speed; its sign is the sideways direction.
  float PowerSideAdd = 2.f;
  /// Seconds held at full extension.
  float WaitDelay = 0.5f;

  // --- run-time ---
  /// The visible copies of the rest-pose parts.
  std::vector<Ref<GameObject>> AssignedObjectsRuntime;
  /// Pose blend: 0 rest, 1 pushed.
  float animTimePos = 0.f;
  /// Blend speed per second; negative while retracting.
  float InternalanimTime_speed = 0.f;
  /// A punch is in progress.
  bool activated = false;
  /// The arm is extending or holding.
  bool Handle_activated = false;
  /// A punch started now extends at `animTime_speed` / `lowSpeedCoeff`.
  bool dontChangeSpeed = false;
  /// A touch is within `activationRadius` in this frame.
  bool DisableTouchToggle = false;
  /// The touch that last punched has not been lifted yet.
  bool DelayTimerActivated = false;
  /// The ball's body last met.
  Ref<Rigidbody2D> CollidedBody;
  /// The ball's velocity when it entered the front area (its direction followed for a moment).
  Vec2 VelocityBeforeCollision;
  /// The ball entered the front area and was not let go for 1.5 s.
  bool collisionAreaPrepared = false;
  /// A push was applied and is settling (1.5 s).
  bool counterToCollisions = false;
  /// The ball touches the arm.
  bool StateBodyCollided = false;
  /// The ball is being carried.
  bool HandledBallStateActive = false;
  Ref<Ball> BallToOperate;
  /// Least seconds between two arm contacts that start a carry.
  float PerCollisionTimerInterval = 0.1f;
  std::vector<OnPushActed> onPushActedCallback;
  std::vector<OnWinActed> onWinActedCallback;

  /// A hand has hit a velocity target: carries stop.
  static inline bool otherHandActed = false;
  /// `prevCollisionTimer` before any arm contact: long past.
  static constexpr float kNoContactYet = std::numeric_limits<float>::lowest();
  /// Game time of the last arm contact of any hand, seconds.
  static inline float prevCollisionTimer = kNoContactYet;

  /// Seconds a front-area entry slows a punch, and a push settles.
  static constexpr float kSettleSeconds = 1.5f;
  /// The blend at which the arm counts as fully extended.
  static constexpr float kExtended = 0.99f;

  static bool OtherHandActed() { return otherHandActed; }
  static void SetOtherHandActed(bool acted) { otherHandActed = acted; }
  static float PrevCollisionTimer() { return prevCollisionTimer; }
  bool isLevelVelocitiMainBoxHand() const { return levelVelocityMainBoxHand; }

  /// Starts a punch unless one is running; with enableDelay, not while the touch that punched
  /// last is still held.
  void pushByUser(bool enableDelay);
  /// The copy of part k in its pose at blend t (position and scale, z flat).
  void PlacePart(std::size_t k, float t);

  void Start() override;
  void Update() override;
  void CollisionEnter2D(Collision2D& col) override;
  void CollisionExit2D(Collision2D& col) override;
  void TriggerEnter2D(Collider2D& col) override;
  void TriggerExit2D(Collider2D& col) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  bool HasTarget() const;
  Vec2 TargetPosition() const;
  bool TouchIsNear() const;
  bool IsOwnPart(const GameObject& object) const;
  void CollisionCollide(Rigidbody2D& body);
  void BallEntersFront(Collider2D& col);
  Routine Punch();
  Routine TouchHold();
  Routine SlowPunchWhilePrepared();
  Routine FollowEntryDirection(Ref<Rigidbody2D> body);
  Routine HandleBallToTarget(Ref<Rigidbody2D> body);
  Routine CarryTimeLimit(float seconds);
  Routine WaitForResumePushForces(bool towardsTarget);
  Routine sphirizeDirection(Ref<Rigidbody2D> body);

  RoutineHandle slow_;
  RoutineHandle carryLimit_;
  bool ballInFront_ = false;
};
