#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "game/ball/DestroyType.h"
#include "game/ball/PredictedPath.h"

class Collider2D;
class Collision2D;
class GameConditions;
class LineRenderer;
class MainPlayer;
class Rigidbody2D;
class TrailRenderer;
class Transform;
struct RaycastHit2D;

/// The player's ball: set-up when created, press, pull and aim with the predicted path, release
/// and launch, the stop watch, the flight bookkeeping and collisions, and the three ways it ends.
/// Positions in world units, speeds in world units per second, times in seconds.
class Ball final : public Component {
 public:
  /// Run when the ball is released.
  using OnReleaseObjectSignal = std::function<void()>;
  /// Run at every collision of the ball while any is registered.
  using OnObjectColllisionSignal = std::function<void(const Collision2D*)>;

  // --- shared by all balls ---
  /// Maximum pull distance; kept for the whole run of the application.
  static inline float maxDragDistance = 2.f;
  /// The prepared next ball, inactive until `CreateBall`; cleared by every ball when it is created.
  static inline Ref<Ball> nObj;
  /// The template the prepared ball was copied from.
  static inline Ref<Ball> nextBallStatic;

  // --- designer: catapult and launch ---
  Ref<Rigidbody2D> rb;
  /// The catapult anchor; the ball's spring joint pulls it there after the release.
  Ref<Rigidbody2D> hook;
  /// How long the spring pulls after the release before it lets go.
  float releaseTime = 0.15f;
  /// Shown while the ball is held, turned to the pull direction.
  Ref<GameObject> ArrowDisplay;
  /// Speed below which a launched ball counts as slow (the level's `releaseBallSpeed` when set).
  float releaseSpeedConstant = 1.2f;

  // --- designer: predicted path ---
  float trajectoryUpdateTime = 0.01f;
  /// Template of the path lines.
  Ref<LineRenderer> LinRendere1;
  float PerPointDistance = 0.8f;
  /// Aim change per second, degrees, above which the path refreshes more slowly.
  float PerSecDergesChangeLimit = 20.f;

  // --- designer: flight ---
  /// Enables the mass boost of an unusually fast ball.
  bool InertialForceAllowed = false;
  /// Speed thresholds of the collision sounds (the first is not used).
  std::vector<float> snd_velocity_val{0.03f, 5.f, 9.f};
  /// Template of the collision spark.
  Ref<GameObject> CollisionVisualprefab;
  /// Directions probed for the farthest wall.
  std::vector<Vec2> SideWallDetect{{0.f, 1.f}, {0.f, -1.f}, {-1.f, 0.f}, {1.f, 0.f}};
  /// Template of the impact trail.
  Ref<TrailRenderer> tr;
  /// How long after a trail copy the trail keeps being fed.
  float PrevVisualCollidedPeriod = 0.15f;
  /// Image of the ball shown while a prop carries it.
  Ref<GameObject> PhantomeObject;

  // --- run-time: catapult and launch ---
  /// Pull direction, from the hook to the held ball.
  Vec2 Dir;
  /// Offset between the finger's world point and the ball when the hold began.
  Vec2 TouchUserOffset;
  bool isPressed = false;
  /// The ball has been launched; never false again.
  bool isPushed = false;
  /// Set by props that hold the ball; a held ball is never declared stopped.
  bool BallSleeped = false;
  std::vector<OnReleaseObjectSignal> onReleaseObjectSignal;
  /// Radius of the ball's circle collider, read at creation.
  float initalSphereRadius = 0.f;
  /// Inactive copy of this ball in its creation state: the template of the next ball.
  Ref<GameObject> nextBall;
  /// Held and aimed with the keys rather than the pointer.
  bool keyAimed = false;
  /// The keys' pull: its direction from the hook (degrees, 0 to the right) and its length.
  float keyAimAngle = -90.f;
  float keyAimPull = 1.f;

  // --- run-time: predicted path ---
  std::vector<Ref<LineRenderer>> LineObjectInScene;
  int lineObjectCounter = 0;
  bool enableDestroyList = false;
  std::vector<Vec2> HitBallPoints;
  std::vector<float> PercentPointsArr;
  float totalDistInThisTrajectory = 0.f;
  float PerSecDergesChangeCounter = 0.f;
  float PerSecDergesPrevVal = 0.f;
  bool fast_trajectory_changed = false;

  // --- run-time: flight ---
  float VelocityMagnitude = 0.f;
  float prevInertiaVal = 0.f;
  Vec2 prevInertiaVec;
  Vec2 PrevVelocityDir;
  bool doCollided = false;
  bool doCollidedForEmitter = false;
  std::vector<Vec2> stackCollArr = std::vector<Vec2>(9);
  std::vector<float> stackCollArrTime = std::vector<float>(9, 0.f);
  int StackCollCounter = 0;
  std::vector<int> selectedCollArrContinuos = std::vector<int>(3, 0);
  float timeFromPreviosCollision = 0.f;
  Vec2 PrevCollisionPoint;
  bool endlessCollisionDetect = false;
  Vec2 AverageCollisionVector;
  Rect CollisionRect;
  Vec2 NextCollidepoint;
  Vec2 NextCollideNormal;
  float CollisionTrailLength = 10.f;
  bool VisualCollided = false;
  Ref<TrailRenderer> tr_instanced;
  Vec3 PrevTrailPos{1000.f, 1000.f, 0.f};
  float PrevVisualColidedTimer = 0.f;
  int toggle_phantomUpdate = 0;
  int CollisionCallbackCounter = 0;
  bool isFading = false;

  // --- operations ---
  /// maxDragDistance = clamp(maxDragDistance * multipler, 0.5, 2).
  static void ChangeBallPower(float multipler);
  /// True when any active ball of the loaded scenes has been launched.
  static bool CheckForHasManyBalls();
  /// The shot being aimed is dropped: the ball goes back on the hook and nothing is launched.
  /// False when no shot was being aimed.
  bool CancelShot();
  /// Aims with the keys: the first call takes the ball on the hook; each turns the pull by
  /// turnDegrees and lengthens it by pullChange world units, within the maximum pull.
  void KeyAim(float turnDegrees, float pullChange);
  /// Lets go of a ball aimed with the keys.
  void KeyRelease();
  /// A shot is being aimed: pressed (or about to be), not yet launched.
  bool IsAiming() const { return !isPushed && (isPressed || pressAccepted_); }
  /// Ends the ball: goal, destruction by a hazard or expiry.
  void BallDestroy(DestroyType destroyEnum);
  /// Called on the prepared ball: activates it (its set-up then runs).
  void CreateBall();
  /// Adds a collision callback; the number returned removes it again.
  int RegisterCollisionAction(OnObjectColllisionSignal Signal);
  void DeactivateCollisionAction(int registration);
  /// Shows the phantom at the transform's position and rotation for this frame.
  void HandlePhantomBall(Transform* rbPhantom);
  /// With the mass boost enabled, the mass returns to 1 after 0.3 s.
  void RevertNormallMass();
  /// The mean and the bounding box of the repeating collision positions.
  void GenerateAverageCollisionPoint();
  /// The probed direction with the farthest wall, or up when none was probed.
  Vec2 GetClosestWallDist();
  void clearAllColissionPoints();
  void DisableDestroy() { isFading = false; }
  /// Starts the look-ahead to the next wall (0.05 s later).
  void CalculateNextWallDist();
  /// Recomputes `HitBallPoints` and `PercentPointsArr` from the current pull.
  void CheckTrajectoryHit();
  /// One ray of the path: the nearest hit that the path bounces off (no trigger, effector field,
  /// prop layer or the ball itself; the launch ray also passes placing fields).
  RaycastHit2D PathCast(Vec2 origin, Vec2 direction, float distance, bool first) const;
  /// Draws the current path into the next path line.
  void RenderLineObject();

  float InitalSphereRadius() const { return initalSphereRadius; }
  float InertiaVelocityMagnitude() const { return prevInertiaVal; }
  Vec2 InertiaVelocityNormalizedVec() const { return prevInertiaVec; }
  bool DoCollidedForEmitter() const { return doCollidedForEmitter; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

  /// The shared values at launch.
  static void ResetForNewRun();

 private:
  // set-up and hold
  void MakePathLines();
  void Hold();
  void MassBoost();
  Vec2 BodyPosition() const;
  Vec2 BodyVelocity() const;
  void SetSpring(bool on);
  bool IsOwnCollider(const Collider2D& c) const;
  /// An inactive copy of the template (or of this ball), prepared as the next ball.
  void PrepareNextBall(bool nameIt);
  // collisions
  void RecordCollision(Vec2 position);
  void PlayCollisionSound(float speed) const;
  void ShowSpark();
  // routines
  Routine RedrawCatapultLater();
  Routine PressConfirm();
  Routine AimChange();
  Routine PredictedPathRoutine();
  Routine Launch();
  Routine StopWatch();
  Routine WallLookAhead();
  Routine ImpactTrail();
  Routine MassRevert();
  Routine RevertMassLater();
  Routine Fade();
  Routine SmokeRemoval();

  std::vector<std::pair<int, OnObjectColllisionSignal>> OnCollisionObjectAction;
  int nextRegistration_ = 1;
  bool pressAccepted_ = false;
  /// The lists the next path is computed into.
  PredictedPath::Result path_;
  RoutineHandle aimRoutine_;
  RoutineHandle pressRoutine_;
  RoutineHandle pathRoutine_;
  Vec2 trailDirection_;
};
