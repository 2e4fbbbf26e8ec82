#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

class Ball;
class BoxCollider2D;
class PointEffector2D;
class Rigidbody2D;

/// A prop that pulls the ball with its point effector while switched on for a wave: by the
/// player's magnet button, in an automatic rhythm, or by itself when the ball in its area moves
/// towards it. A wave may end early at a limit line, be blocked by a nearer placed big ball, damp
/// the ball's motion against the working direction and pin a close ball with a hinge.
class MagnetObj final : public Component {
 public:
  /// Wave visuals, shown only while a wave runs.
  std::vector<Ref<GameObject>> WawesObjects;
  /// Seconds a wave lasts.
  float MagnetWaveDuration = 2.f;
  /// Seconds of pause before each automatic wave.
  float MagnetDisabledDelay = 1.f;
  /// Waves start automatically, one after another.
  bool AutomaticHandleMagnet = false;
  /// A wave starts by itself when the ball in the area moves towards the magnet.
  bool UseDirectAxixActivation = false;
  /// Optional limit markers: a wave ends when the ball is about to pass one.
  Ref<GameObject> CollisionXAxixLimit;
  Ref<GameObject> CollisionYAxixLimit;
  /// Seconds of look-ahead of the limit tests.
  float LimitConjucateVelocityCoeff = 1.f;
  /// A placed big ball nearer to the magnet than the ball switches the pull off, and the ball's
  /// counter-motion is damped during the wave.
  bool IsDisableByUserBigBall = false;
  /// The working direction the damping keeps.
  Vec2 MagnetForceDir{-1.f, 0.f};
  /// After a wave, damp the counter-motion for another 0.7 s.
  bool CheckCorrectSideWallForce = false;
  /// Pin a close ball with the hinge when it enters the area during a wave.
  bool useCollisionHinge = false;
  /// World units: the ball must be nearer than this to be pinned.
  float CollisionHingeMinDist = 1.5f;
  /// Seconds the pin holds.
  float CollisionHingeTime = 0.5f;
  /// Let the pin go as soon as the ball leaves the area.
  bool UseCollisionHingeExit = false;

  /// A wave is running.
  bool MagnetInUse = false;
  Ref<PointEffector2D> effector;
  Ref<BoxCollider2D> area;
  /// The player's ball inside the area, or none.
  Ref<Ball> PointerToCollision;
  /// From the magnet to the X limit marker, taken when the ball enters (zero without a marker).
  Vec3 CollisionLimitDir;
  /// Placed big balls that entered the area.
  std::vector<Ref<GameObject>> CollidedBigBallArray;
  bool IsCollidedMagnetByBigBall = false;
  /// A placed big ball is nearer to the magnet than the ball.
  bool DisableMagnetByBigBall = false;
  /// The listed big ball nearest to the magnet.
  Ref<GameObject> firstCollidedBall;

  /// Seconds the damping goes on after a wave when `CheckCorrectSideWallForce` is set.
  static constexpr float kAfterWaveDamping = 0.7f;

  /// Starts a wave unless one is running.
  void pushByUser();
  /// True while the ball is still on the magnet's side of a limit marker: the magnet's tutorial
  /// tip is not shown on area entry then.
  bool checkSideTooltipConditions() const;
  /// Slows the tracked ball's x motion against `MagnetForceDir`; its y motion is kept.
  void correctClampMagnetForce();
  /// The share of x speed the damping keeps for a ball moving along direction (not normalised).
  static float KeptShare(Vec2 velocity, Vec2 workingDirection);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void StartLoops();
  Routine Wave();
  void EndWave();
  Routine AfterWaveDamping();
  Routine AutomaticRhythm();
  Routine SelfStartWatch();
  Routine BigBallWatcher();
  bool BallPassesLimit() const;
  void CheckBigBalls();
  void SetPull(bool on);
  void SetArea(bool on);
  void ShowWaves(bool shown);
  Vec2 Position() const;
  Rigidbody2D* BallBody() const;

  /// The tracked ball's object and how many of its colliders are inside the area: a ball has a
  /// solid circle and a larger trigger one, and is tracked until the last of them has left.
  Ref<GameObject> trackedBall_;
  int trackedColliders_ = 0;
  Ref<Rigidbody2D> trackedBody_;
  RoutineHandle wave_;
};
