#pragma once
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

class Ball;
class SpriteRenderer;

/// The plane's speed bubble: flies from the plane to its ball and, on reaching it, speeds the ball
/// up at once or, with a `forceDuration`, over a short time.
class PlaneBubbleItem final : public Component {
 public:
  /// Flight speed towards the ball.
  float MoveSpeed = 0.2f;
  /// The ball's speed is multiplied by this.
  float powerMultiply = 2.f;
  /// Copied onto the ball for a timed boost.
  Ref<GameObject> SpeedBurstEmitter;
  /// The speed limit of a timed boost over the limit, read at 100 / remaining ticks.
  Curve PowerCurve;
  /// No boost makes the ball faster than this, units per second.
  float AbsoluteVelocityLimit = 10.f;
  /// Seconds of a timed boost; 0 boosts at once.
  float forceDuration = 0.f;

  /// The ball the bubble flies to.
  Ref<Ball> assignedObj;
  Vec3 StartedPosition;
  /// Flight progress, 0 at the plane, 1 at the ball.
  float AnimaTime = 0.f;
  /// Progress per second per `MoveSpeed`: a slower ball is reached later.
  float AvnimaSteep = 1.f;
  Ref<SpriteRenderer> sprite;

  /// Ticks of a timed boost.
  static constexpr int kBoostTicks = 100;

  /// Multiplies the ball's speed by `powerMultiply`, at most `AbsoluteVelocityLimit`; the bubble goes.
  void ImmediateBoost(Ball& ball);
  /// Starts the timed boost of the ball.
  void TimedBoost(Ball& ball);

  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  bool started_ = false;

  void Launch();
  void Fly(Ball& ball);
  void Arrive(Ball& ball);
  Routine ForceOverTime(Ref<GameObject> burst, float startSpeed);
  void ForceTick(int ticks, int remaining, float startSpeed);
};
