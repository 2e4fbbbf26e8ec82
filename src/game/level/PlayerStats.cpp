/*
 * Keeps the level's score and launch speeds and derives the power bar's fraction from them. A
 * score change runs the subscribed callbacks, and the one added in `Start` leads to the driver's
 * level-state check, so adding points can end the level before `addScore` returns. The power
 * fraction is instead recomputed by a routine twice per second of scaled time.
 */
#include "game/level/PlayerStats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/ball/Ball.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"

HOLESHOT_COMPONENT(PlayerStats);

namespace {
constexpr float kBallPowerPeriod = 0.5f;  // seconds of scaled time
}

void PlayerStats::Awake() { _instance = this; }

void PlayerStats::Start() {
  currScore = 0;
  StartRoutine(BallPowerRoutine());
  // The level-state check runs after every score change, on the scene's driver of that moment.
  onScoreChangedCallback.push_back([] {
    // The driver is looked up at the call, so the callback holds no pointer to one that may be
    // gone.
    if (GameManager* gm = GameManager::_Instance.get()) gm->_baseOperations.CheckLevelState();
  });
}

void PlayerStats::addScore(int scoreToAdd) {
  // Scores saturate at the ends of an int rather than wrap round.
  std::int64_t sum = std::int64_t{currScore} + scoreToAdd;
  // The sum is formed in 64 bits and clamped before narrowing: 2147483647 plus 5 stays 2147483647.
  currScore =
      static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  // The callbacks as they stood: one subscribed or removed by a callback takes effect next time.
  const std::vector<OnScoreChanged> callbacks = onScoreChangedCallback;
  // Walking the copy also keeps the loop valid when a callback subscribes another and the original
  // vector reallocates.
  for (const OnScoreChanged& callback : callbacks)
    if (callback) callback();
}

// False without rules. Velocity and gold-triggered levels cannot be finished by points, whatever
// the score.
bool PlayerStats::CanLevelFinish() const {
  const GameConditions* rules = GameConditions::instance();
  if (!rules) return false;
  return currScore >= rules->pointToLevelFinish && !rules->isVelocityLevel && !rules->isGoldTriggeredHoles;
}

void PlayerStats::RegisterMaxVelocity(float vel) {
  // Set even when the speed is no new maximum.
  isMaxVelocityRegistred = true;
  MaxStartedSpeed = std::max(MaxStartedSpeed, vel);
}

// Leaves the elapsed time and `isMaxVelocityRegistred` alone, and runs no score callbacks although
// the score changes.
void PlayerStats::ResetBasicStats() {
  CurrentStartedSpeed = 0.f;
  percentStartedStrech = 0.f;
  currScore = 0;
  MaxStartedSpeed = 0.f;
}

void PlayerStats::UpdateBallPowerFraction() {
  GameManager* gm = GameManager::_Instance.get();
  GameObject* object = gm ? gm->plBall.get() : nullptr;
  const Ball* ball = object ? object->GetComponent<Ball>() : nullptr;
  const GameConditions* rules = GameConditions::instance();
  bool launched = ball && rules && ball->isPushed;
  // Before a launch the bar shows full.
  if (!launched) {
    currentPercentageBallPowerClamped = 1.f;
    return;
  }
  // Velocity levels show the position kept by the rules, not the ball's own speed.
  if (rules->isVelocityLevel) {
    currentPercentageBallPowerClamped = rules->currentVelocityLevelPos;
    return;
  }
  // Without a set target, the speed of a full pull is estimated from the launch: speed 6 at a pull
  // of 0.5 gives 12, so a ball now moving at 3 shows 0.25.
  float target = Mathf::Approximately(rules->velocityLevelTargetBallVelocity, 0.f)
                     ? CurrentStartedSpeed * (1.f / percentStartedStrech)
                     : rules->velocityLevelTargetBallVelocity;
  float fraction = Mathf::Clamp01(ball->VelocityMagnitude / target);
  // A launch without pull or speed gives 0/0: the bar shows empty rather than NaN.
  currentPercentageBallPowerClamped = std::isnan(fraction) ? 0.f : fraction;
}

Routine PlayerStats::BallPowerRoutine() {
  for (;;) {
    // Computed before the wait, so the first value does not come half a second late.
    UpdateBallPowerFraction();
    co_await Seconds(kBallPowerPeriod);
  }
}

void PlayerStats::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("time", time);
  r.State("currScore", currScore);
  r.State("MaxStartedSpeed", MaxStartedSpeed);
  r.State("CurrentStartedSpeed", CurrentStartedSpeed);
  r.State("percentStartedStrech", percentStartedStrech);
  r.State("infinityApplied", infinityApplied);
  r.State("currentPercentageBallPowerClamped", currentPercentageBallPowerClamped);
  r.State("isMaxVelocityRegistred", isMaxVelocityRegistred);
  r.Property<float>(
      "Time", [this] { return time; }, [this](float v) { time = v; });
  // This property and the next are read-only: their setters ignore the value, while `Time` above
  // can be written.
  r.Property<float>(
      "PowerPercentageClamped", [this] { return currentPercentageBallPowerClamped; }, [](float) {});
  r.Property<bool>(
      "IsMaxVelocityRegistred", [this] { return isMaxVelocityRegistred; }, [](bool) {});
}

void PlayerStats::Describe(ClassBuilder& t) {
  t.Method("addScore", &PlayerStats::addScore)
      .Method("CanLevelFinish", &PlayerStats::CanLevelFinish)
      .Method("RegisterMaxVelocity", &PlayerStats::RegisterMaxVelocity)
      .Method("ResetBasicStats", &PlayerStats::ResetBasicStats)
      .Static("_instance", &PlayerStats::_instance)
      .Summary("The level's statistics: time, score, launch speeds and the HUD power fraction.");
}
