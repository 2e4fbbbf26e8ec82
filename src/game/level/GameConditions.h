#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "game/level/BoxHandTempo.h"
#include "game/level/VelocityClass.h"

class BaseHoleObject;

/// The level's rules as the designer set them, the values derived from them at start, and the
/// velocity-level routine. One per level scene.
class GameConditions final : public Component {
 public:
  // --- designer rules ---
  /// The points target; raised at start by the points of `HolesToLevelFinish`.
  int pointToLevelFinish = 0;
  bool isNoLevelScoreSupport = false;
  bool highSenseForceLevel = false;
  bool turboAllowed = false;
  bool hugeTimeLevel = false;
  /// The time limit at start, seconds.
  float levelTime = 10.f;
  /// The level's normal time scale.
  float levelTimeScale = 1.f;
  int maxBigBallPush = 5;
  /// The turbo time scale in velocity levels.
  float ManualTurboSetting = 3.f;
  bool electroforAllowed = false;
  int maxPlanePush = 5;
  /// Elapsed fraction of the level time to a points kind of the rejected-points hole; no keys: none.
  Curve changeHoleCurve;
  /// Target ball speed of a velocity level, world units per second.
  float velocityLevelTargetBallVelocity = 0.f;
  bool isSurvivalLevel = false;
  bool isGoldTriggeredHoles = false;
  bool isMultiBallToHoleLevel = false;
  bool isVelocityLevel = false;
  float ballLinearDrag = 0.01f;
  float releaseBallSpeed = 0.f;
  bool haveFinishedGameHole = false;
  bool planeBonusFromStartAllowed = false;
  bool ballPlaceBonusFromStartAllowed = false;
  /// Holes whose points are added to the target at start.
  std::vector<Ref<BaseHoleObject>> HolesToLevelFinish;
  /// The hole that a cancel-points hole re-types.
  Ref<BaseHoleObject> rejectedPointsHole;
  float initalBallPowerPercentage = 1.f;
  float initalBallVelocityPercentage = 1.f;
  /// Seconds taken off the elapsed time at every level-state check once the target is reached.
  int additionalLevelTime = 0;
  int fireObjectMaxPointLImit = 0;
  VelocityClass levelVelocity;

  // --- derived and run-time values ---
  /// The current time limit, seconds: `levelTime` at creation, raised by add-time holes.
  float added_levelTime = 10.f;
  /// The time scale while the turbo button is held.
  float turboTimeScaledComputed = 0.f;
  /// The level's normal time scale while playing.
  float CurrentTimeConstant = 1.f;
  bool IsWinVelocityLevel = false;
  bool IsWinVelocityLevelMarker = false;
  /// The velocity position shown by the power bar in velocity levels, 0..1.
  float currentVelocityLevelPos = 0.f;
  float prevInertiaVal = 0.f;
  /// Sum of the points of the level's crystals, added by each crystal at its start.
  int levelPointsTargetReachDebug = 0;

  /// The scene's rules: `LevelConditions` of the level driver (see `LevelObjects::Rules`).
  static GameConditions* instance();

  /// The box hands' win callback: a fast enough ball makes the velocity level winnable.
  void CheckForWinLevels();
  /// The operations of `levelVelocity`, for scene bindings and the scenario runner.
  void ApplyBoxHandPush() { levelVelocity.ApplyBoxHandPush(); }
  void ResetPushBoxHandCounterNoArgs() { levelVelocity.ResetPushBoxHandCounterNoArgs(); }
  void checkCorrectTimeCollision() { levelVelocity.checkCorrectTimeCollision(); }
  void CalculateVelocityLevelPoints() { levelVelocity.CalculateVelocityLevelPoints(); }
  /// clamp01((added_levelTime - time) / added_levelTime): 0 when there is no time limit.
  float RemainingTimeFraction(float elapsed) const;

  void Awake() override;
  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine AddHolePointsNextFrame();
  Routine ShowBonusButtonsNextFrame();
  Routine VelocityRoutine();
  void SubscribeBoxHands();
  void ScanVelocity(float series);
  void ApplyBoxHandTempo(float position);
  /// True, false, or unchanged once 2 s of game time have passed since the last box-hand collision.
  static void FollowFastEnough(bool& flag, float position, float threshold);

  std::vector<BoxHandTempo> baseTempo_;
  float velocityPosition_ = 0.f;
};
