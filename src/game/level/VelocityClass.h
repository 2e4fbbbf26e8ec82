#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"

class BoxHand;
class Component;
class GameObject;
class Collision2D;
class Reflector;

/// The rules of a velocity level: the series of box-hand pushes, the velocity position that
/// caps the ball's speed by that series, and the tempo and strength of the box hands.
/// A plain record held by `GameConditions` as `levelVelocity`.
struct VelocityClass {
  /// Tempo factor of the box hands over the velocity position.
  Curve SpeedConstant;
  /// Push-strength factor over the velocity position.
  Curve PowerConstant;
  /// The level's normal time scale in a velocity level.
  float timeLevelConstantMultipler = 1.f;
  float PowerConstantMultipler = 1.f;
  float SpeedConstantMultipler = 1.f;
  /// Shortest interval measured between box-hand pushes, seconds.
  float MinIntervalBetwenCollisions = 1000.f;
  /// Game time of the push that set the current minimum, seconds.
  float InnerIntervalTimer = 0.f;
  /// Pushes in a row that make a full series.
  int RoundsBoxHandPush = 7;
  int BoxHandRoundCounter = 0;
  float PrevLevelVelocityPosition = 0.f;
  int perBoxHandPoints = 10;
  /// The velocity position, 0..1.
  float CurrentTimelineCurvePos = 0.f;
  float CurrentTimelineCurvePosInertia = 0.f;
  /// The box hands whose tempo and strength follow the velocity position.
  std::vector<Ref<BoxHand>> AccelerationBoxHands;
  float winVelocityPosThreshold = 0.97f;
  bool collisionActionRegistred = false;
  bool needResetCollision = false;
  /// Game time of the last push, seconds.
  float prevBoxHandCollisionTimer = 0.f;
  /// The ball the reset-on-collision callback was registered on.
  Ref<GameObject> PrevRegistredBall;

  /// A box hand pushed the ball: counts the series, measures the interval and scores.
  void ApplyBoxHandPush();
  /// A collision of the ball: resets the series when a reset is due.
  void ResetPushBoxHandCounter(const Collision2D* Other);
  /// A launch: resets the series.
  void ResetPushBoxHandCounterNoArgs();
  /// Every frame: arms the reset of the series when the pushes have paused too long.
  void checkCorrectTimeCollision();
  /// Scales the score by the fraction of the level time left.
  void CalculateVelocityLevelPoints();
  /// clamp01(BoxHandRoundCounter / RoundsBoxHandPush); 1 when no pushes are needed.
  float Series() const;

  void Reflect(Reflector& r);
};
