/*
 * Holds a level's rules and derives the running values from them. Awake and Start prepare the time
 * limit, the ball power and the turbo scale, and start the routines that wait for the holes and
 * buttons. On a velocity level VelocityRoutine then runs each frame until the game ends, and its
 * periodic ScanVelocity turns ball speed and push series into one position that sets the box
 * hands' tempo. Callbacks from the box hands feed `levelVelocity` between scans and update the
 * winning flag that BaseOperations::PointGoal reads. Hooks that are not set are skipped.
 */
#include "game/level/GameConditions.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelHooks.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/BoxHand.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(GameConditions);

namespace {
constexpr float kScanPeriod = 0.08f;       // seconds of active real time between velocity scans
constexpr float kInertiaFollow = 0.9998f;  // rate of the smoothed velocity position
constexpr float kFastEnoughMemory = 2.f;   // seconds a fast-enough flag outlives the last collision
constexpr float kMaxTurboScale = 9.f;      // turbo scale at no ball power
constexpr float kMinTurboScale = 2.f;      // turbo scale at full ball power

std::string FloatText(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

// Goes through the level driver at every call, so it is null while there is no driver or the
// driver has no rules.
GameConditions* GameConditions::instance() {
  GameManager* gm = GameManager::_Instance.get();
  return gm ? gm->LevelConditions.get() : nullptr;
}

// BaseOperations::AddTime raises this copy during play, while `levelTime` keeps the designed
// value. Awake sets it ahead of any Start that reads the limit.
void GameConditions::Awake() { added_levelTime = levelTime; }

void GameConditions::Start() {
  StartRoutine(AddHolePointsNextFrame());
  StartRoutine(ShowBonusButtonsNextFrame());
  if (LevelHooks::changeBallPower) LevelHooks::changeBallPower(initalBallPowerPercentage);
  // Less ball power gives a stronger turbo: half power lies midway between 9 and 2, at 5.5. A
  // velocity level takes the designer's value instead.
  turboTimeScaledComputed =
      isVelocityLevel ? ManualTurboSetting : Mathf::Lerp(kMaxTurboScale, kMinTurboScale, initalBallPowerPercentage);
  CurrentTimeConstant = levelTimeScale;
  if (isVelocityLevel) StartRoutine(VelocityRoutine());
}

// At 45 s of a 60 s limit the result is 0.25, and past the limit it is 0. A limit of zero or less
// returns 0 before the division.
float GameConditions::RemainingTimeFraction(float elapsed) const {
  if (added_levelTime <= 0.f) return 0.f;
  return Mathf::Clamp01((added_levelTime - elapsed) / added_levelTime);
}

void GameConditions::FollowFastEnough(bool& flag, float position, float threshold) {
  if (position > threshold) {
    flag = true;
    return;
  }
  // Before any box-hand collision the last one counts as long past.
  if (Time::time - BoxHand::prevCollisionTimer > kFastEnoughMemory) flag = false;
}

// SubscribeBoxHands ties this to the hands' win callbacks, so the flag is judged at those moments
// and not at every scan; `IsWinVelocityLevelMarker` is the one that follows the scans.
void GameConditions::CheckForWinLevels() {
  FollowFastEnough(IsWinVelocityLevel, levelVelocity.CurrentTimelineCurvePos, levelVelocity.winVelocityPosThreshold);
}

Routine GameConditions::AddHolePointsNextFrame() {
  co_await NextFrame();  // the holes have set their points by then
  if (!LevelHooks::holePointsAmount) co_return;
  // The sum goes on top of the designer's value: 50 with two holes of 25 makes a target of 100.
  // During the first frame the target still lacks the holes' share.
  for (auto& hole : HolesToLevelFinish)
    if (Component* h = hole.get()) pointToLevelFinish += LevelHooks::holePointsAmount(*h);
}

Routine GameConditions::ShowBonusButtonsNextFrame() {
  co_await NextFrame();
  if (ballPlaceBonusFromStartAllowed && LevelHooks::showBallPlaceButton) LevelHooks::showBallPlaceButton();
  if (planeBonusFromStartAllowed && LevelHooks::showPlaneButton) LevelHooks::showPlaneButton();
}

void GameConditions::SubscribeBoxHands() {
  // The callbacks hold a Ref instead of `this`, so a box hand that outlives the rules finds null
  // and does nothing.
  Ref<GameConditions> self(this);
  auto subscribe = [self](BoxHand& hand) {
    hand.onPushActedCallback.emplace_back([self] {
      if (GameConditions* c = self.get()) c->levelVelocity.ApplyBoxHandPush();
    });
    hand.onWinActedCallback.emplace_back([self] {
      if (GameConditions* c = self.get()) c->CheckForWinLevels();
    });
  };
  baseTempo_.clear();
  for (auto& hand : levelVelocity.AccelerationBoxHands) {
    BoxHand* h = hand.get();
    // An empty slot still gets an entry, because ApplyBoxHandTempo matches hands and base values
    // by index.
    baseTempo_.push_back(h ? BoxHandTempo{h->WaitDelay, h->animTime_speed, h->PowerSideAdd} : BoxHandTempo{});
    if (h) subscribe(*h);
  }
  // A box hand in both groups is subscribed twice, as designed.
  for (BoxHand* h : Object::FindObjectsOfType<BoxHand>())
    if (h->isLevelVelocitiMainBoxHand()) subscribe(*h);
  if (LevelHooks::subscribePushDeactivated)
    LevelHooks::subscribePushDeactivated([self] {
      if (GameConditions* c = self.get()) c->levelVelocity.ResetPushBoxHandCounterNoArgs();
    });
}

// Scales from the recorded base values, not the current ones, so that repeated scans do not
// compound. With a base delay of 2 s, a speed of 1.25 gives 1.6 s between pushes. The speed
// divides the delay, so curve and multiplier must keep it above zero.
void GameConditions::ApplyBoxHandTempo(float position) {
  const VelocityClass& v = levelVelocity;
  float speed = v.SpeedConstant.Evaluate(position) * v.SpeedConstantMultipler;
  float power = v.PowerConstant.Evaluate(position) * v.PowerConstantMultipler;
  // The second bound leaves alone hands added to the list after their base values were recorded.
  for (std::size_t i = 0; i < v.AccelerationBoxHands.size() && i < baseTempo_.size(); ++i) {
    BoxHand* hand = v.AccelerationBoxHands[i].get();
    if (!hand) continue;
    const BoxHandTempo& base = baseTempo_[i];
    hand->WaitDelay = base.WaitDelay / speed;
    hand->animTime_speed = base.animTime_speed * speed;
    hand->PowerSideAdd = base.PowerSideAdd * power;
  }
}

void GameConditions::ScanVelocity(float series) {
  // Copied before the update, so the exposed position is the one from the scan before.
  currentVelocityLevelPos = velocityPosition_;
  GameManager* gm = GameManager::_Instance.get();
  GameObject* ball = gm ? gm->plBall.get() : nullptr;
  if (ball && LevelHooks::ballVelocityMagnitude) {
    float target = velocityLevelTargetBallVelocity;
    // The weaker of the two parts decides: a ball at 6 of a target of 10 gives 0.6, but a series
    // of 0.4 holds the position at 0.4. Without a positive target the series decides alone.
    float speedPart = target > 0.f ? LevelHooks::ballVelocityMagnitude(*ball) / target : series;
    velocityPosition_ = std::min(speedPart, series);
    if (PlayerStats* stats = PlayerStats::_instance.get()) stats->RegisterMaxVelocity(0.f);
    levelVelocity.CurrentTimelineCurvePos = velocityPosition_;
  }
  // Each scan closes a share of the gap of about one frame's deltaTime. With 0.02 s, a position of
  // 0.5 lifts a smoothed value of 0 to about 0.01.
  prevInertiaVal += Time::deltaTime * (velocityPosition_ - prevInertiaVal) * kInertiaFollow;
  levelVelocity.CurrentTimelineCurvePosInertia = prevInertiaVal;
  FollowFastEnough(IsWinVelocityLevelMarker, velocityPosition_, levelVelocity.winVelocityPosThreshold);
  ApplyBoxHandTempo(velocityPosition_);
}

Routine GameConditions::VelocityRoutine() {
  // Must come before the first scan, which overwrites the tempo values that this call records as
  // the base.
  SubscribeBoxHands();
  VelocityClass& v = levelVelocity;
  velocityPosition_ = 0.f;
  prevInertiaVal = 0.f;
  float rememberedMaxSpeed = 0.f;
  double activeTime = 0.0;
  double nextScan = 0.0;
  double seriesClock = Time::realtimeExact;
  for (;;) {
    GameManager* gm = GameManager::_Instance.get();
    // Leaves for good: nothing here restarts the routine after the game has ended.
    if (!gm || gm->IsGameEnded) co_return;
    v.checkCorrectTimeCollision();
    if (PlayerStats* stats = PlayerStats::_instance.get(); stats && stats->MaxStartedSpeed != rememberedMaxSpeed) {
      rememberedMaxSpeed = stats->MaxStartedSpeed;
      Log::Info("Maximal current level speed: " + FloatText(rememberedMaxSpeed));
    }
    // Unscaled time keeps the scan rate independent of the time scale, and the clock stands still
    // while the menu reports no active game.
    if (GameMenu* menu = gm->menuGroup.get(); menu && menu->gameActive) activeTime += Time::unscaledDeltaTime;
    // Replaces the `levelTimeScale` that Start had put here, and follows later changes of the
    // multiplier.
    if (!Mathf::Approximately(CurrentTimeConstant, v.timeLevelConstantMultipler))
      CurrentTimeConstant = v.timeLevelConstantMultipler;
    float series = v.Series();
    // This interval runs on real time, so unlike the scans it also passes while the game is not
    // active.
    if (Time::realtimeExact - seriesClock > v.MinIntervalBetwenCollisions) {
      // Compares the position kept at the last interval with the smoothed one: 0.5 against 0.2
      // passes. With 10 rounds and a position of 0.37 the counter then becomes 3, as the fraction
      // is cut off.
      if (v.PrevLevelVelocityPosition > 2.f * prevInertiaVal)
        v.BoxHandRoundCounter =
            Mathf::Trunc(std::min(velocityPosition_, series) * static_cast<float>(v.RoundsBoxHandPush));
      seriesClock = Time::realtimeExact;
      v.PrevLevelVelocityPosition = velocityPosition_;
    }
    if (activeTime > nextScan) {
      ScanVelocity(series);
      // Counted from now rather than from the planned time, so a long frame is followed by one
      // scan and not by a burst to catch up.
      nextScan = activeTime + kScanPeriod;
    }
    co_await NextFrame();
  }
}

void GameConditions::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("pointToLevelFinish", pointToLevelFinish);
  r.Field("isNoLevelScoreSupport", isNoLevelScoreSupport);
  r.Field("highSenseForceLevel", highSenseForceLevel);
  r.Field("turboAllowed", turboAllowed);
  r.Field("hugeTimeLevel", hugeTimeLevel);
  r.Field("levelTime", levelTime);
  r.Field("levelTimeScale", levelTimeScale);
  r.Field("maxBigBallPush", maxBigBallPush);
  r.Field("ManualTurboSetting", ManualTurboSetting);
  r.Field("electroforAllowed", electroforAllowed);
  r.Field("maxPlanePush", maxPlanePush);
  r.Field("changeHoleCurve", changeHoleCurve);
  r.Field("velocityLevelTargetBallVelocity", velocityLevelTargetBallVelocity);
  r.Field("isSurvivalLevel", isSurvivalLevel);
  r.Field("isGoldTriggeredHoles", isGoldTriggeredHoles);
  r.Field("isMultiBallToHoleLevel", isMultiBallToHoleLevel);
  r.Field("isVelocityLevel", isVelocityLevel);
  r.Field("ballLinearDrag", ballLinearDrag);
  r.Field("releaseBallSpeed", releaseBallSpeed);
  r.Field("haveFinishedGameHole", haveFinishedGameHole);
  r.Field("planeBonusFromStartAllowed", planeBonusFromStartAllowed);
  r.Field("ballPlaceBonusFromStartAllowed", ballPlaceBonusFromStartAllowed);
  r.Field("HolesToLevelFinish", HolesToLevelFinish);
  r.Field("rejectedPointsHole", rejectedPointsHole);
  r.Field("initalBallPowerPercentage", initalBallPowerPercentage);
  r.Field("initalBallVelocityPercentage", initalBallVelocityPercentage);
  r.Field("additionalLevelTime", additionalLevelTime);
  r.Field("fireObjectMaxPointLImit", fireObjectMaxPointLImit);
  r.Field("levelVelocity", levelVelocity);
  r.State("added_levelTime", added_levelTime);
  r.State("turboTimeScaledComputed", turboTimeScaledComputed);
  r.State("CurrentTimeConstant", CurrentTimeConstant);
  r.State("IsWinVelocityLevel", IsWinVelocityLevel);
  r.State("IsWinVelocityLevelMarker", IsWinVelocityLevelMarker);
  r.State("currentVelocityLevelPos", currentVelocityLevelPos);
  r.State("prevInertiaVal", prevInertiaVal);
  r.State("levelPointsTargetReachDebug", levelPointsTargetReachDebug);
  r.Property<int>(
      "PointToLevelFinish", [this] { return pointToLevelFinish; }, [this](int v) { pointToLevelFinish = v; });
  // An empty setter makes a property read-only: a write is dropped without a message. This one
  // gives the designed time.
  r.Property<float>(
      "RealLevelTime", [this] { return levelTime; }, [](float) {});
  r.Property<Curve>(
      "HoleTypesCurve", [this] { return changeHoleCurve; }, [](const Curve&) {});
  // Unlike `RealLevelTime`, this reads and writes the running limit, including time added during
  // play.
  r.Property<float>(
      "LevelTime", [this] { return added_levelTime; }, [this](float v) { added_levelTime = v; });
  r.Property<float>(
      "TimeTurboScale", [this] { return turboTimeScaledComputed; }, [](float) {});
  r.Property<float>(
      "VelocityLevlelPos", [this] { return currentVelocityLevelPos; }, [](float) {});
}

// The static `instance` property looks the rules up at each read and ignores writes.
void GameConditions::Describe(ClassBuilder& t) {
  t.Method("CheckForWinLevels", &GameConditions::CheckForWinLevels)
      .Method("ApplyBoxHandPush", &GameConditions::ApplyBoxHandPush)
      .Method("ResetPushBoxHandCounterNoArgs", &GameConditions::ResetPushBoxHandCounterNoArgs)
      .Method("checkCorrectTimeCollision", &GameConditions::checkCorrectTimeCollision)
      .Method("CalculateVelocityLevelPoints", &GameConditions::CalculateVelocityLevelPoints)
      .StaticProperty<Ref<GameConditions>>(
          "instance", [] { return Ref<GameConditions>(GameConditions::instance()); }, [](const Ref<GameConditions>&) {})
      .Summary("The level's rules, their derived values and the velocity-level routine.");
}
