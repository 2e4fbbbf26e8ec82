/*
 * Scores box-hand pushes on the ball and tracks them as a series that lapses when the pushes
 * pause. Each push advances the counter, may shorten the measured interval and stamps its time.
 * The per-frame check compares that stamp with the shortest interval and arms a reset, which a
 * collision of the ball then carries out through a callback. At the other end, the counter is read
 * as a 0..1 share and the score can be scaled by the time left.
 */
#include "game/level/VelocityClass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "game/level/GameConditions.h"
#include "game/level/LevelHooks.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/BoxHand.h"

void VelocityClass::ApplyBoxHandPush() {
  BoxHandRoundCounter += 1;
  float now = Time::time;
  float interval = now - InnerIntervalTimer;
  // The minimum can only shrink, and the timer moves only with it. From the initial 1000, pushes
  // at 5 s and 7 s set it to 5 and then 2.
  if (interval < MinIntervalBetwenCollisions) {
    MinIntervalBetwenCollisions = interval;
    InnerIntervalTimer = now;
  }
  if (PlayerStats* stats = PlayerStats::_instance.get()) stats->addScore(perBoxHandPoints);
  prevBoxHandCollisionTimer = now;
}

void VelocityClass::ResetPushBoxHandCounter(const Collision2D*) {
  // Collisions during a running series must not end it, so the callback acts only once the check
  // has armed the reset.
  if (!needResetCollision) return;
  BoxHandRoundCounter = 0;
  collisionActionRegistred = false;
  needResetCollision = false;
}

void VelocityClass::ResetPushBoxHandCounterNoArgs() {
  BoxHandRoundCounter = 0;
  collisionActionRegistred = false;
  needResetCollision = false;
}

void VelocityClass::checkCorrectTimeCollision() {
  GameObject* ball = LevelHooks::findBall ? LevelHooks::findBall() : nullptr;
  // The callback sits on one particular ball, so a different ball needs its own registration.
  if (!(PrevRegistredBall == ball)) collisionActionRegistred = false;
  // The allowed pause follows the player's pace: with a shortest interval of 2 s, the reset is
  // armed once more than 6 s have passed since the last push.
  if (Time::time - prevBoxHandCollisionTimer > 3.f * MinIntervalBetwenCollisions) {
    if (!collisionActionRegistred && ball && LevelHooks::registerCollisionAction) {
      // The callback outlives this frame: it reaches the rules through the scene's instance.
      LevelHooks::registerCollisionAction(*ball, [](const Collision2D* other) {
        if (GameConditions* rules = GameConditions::instance()) rules->levelVelocity.ResetPushBoxHandCounter(other);
      });
      PrevRegistredBall = ball;
      collisionActionRegistred = true;
    }
    needResetCollision = true;
  } else if (collisionActionRegistred) {
    // A fresh push brought the pause back under the limit, so the pending reset is withdrawn.
    needResetCollision = false;
  }
}

void VelocityClass::CalculateVelocityLevelPoints() {
  PlayerStats* stats = PlayerStats::_instance.get();
  const GameConditions* rules = GameConditions::instance();
  if (!stats || !rules) return;
  // The result replaces the score, so a second call would scale it again. A score of 75 with half
  // the time left becomes 37.
  stats->currScore = Mathf::Trunc(static_cast<float>(stats->currScore) * rules->RemainingTimeFraction(stats->time));
}

float VelocityClass::Series() const {
  if (RoundsBoxHandPush <= 0) return 1.f;
  // The casts avoid integer division, which would give 0 until the series is full: 3 of 7 pushes
  // give about 0.43, and 9 of 7 are clamped to 1.
  return Mathf::Clamp01(static_cast<float>(BoxHandRoundCounter) / static_cast<float>(RoundsBoxHandPush));
}

void VelocityClass::Reflect(Reflector& r) {
  r.Field("SpeedConstant", SpeedConstant);
  r.Field("PowerConstant", PowerConstant);
  r.Field("timeLevelConstantMultipler", timeLevelConstantMultipler);
  r.Field("PowerConstantMultipler", PowerConstantMultipler);
  r.Field("SpeedConstantMultipler", SpeedConstantMultipler);
  r.Field("MinIntervalBetwenCollisions", MinIntervalBetwenCollisions);
  r.Field("InnerIntervalTimer", InnerIntervalTimer);
  r.Field("RoundsBoxHandPush", RoundsBoxHandPush);
  r.Field("BoxHandRoundCounter", BoxHandRoundCounter);
  r.Field("PrevLevelVelocityPosition", PrevLevelVelocityPosition);
  r.Field("perBoxHandPoints", perBoxHandPoints);
  r.Field("CurrentTimelineCurvePos", CurrentTimelineCurvePos);
  r.Field("CurrentTimelineCurvePosInertia", CurrentTimelineCurvePosInertia);
  r.Field("AccelerationBoxHands", AccelerationBoxHands);
  r.Field("winVelocityPosThreshold", winVelocityPosThreshold);
  r.Field("collisionActionRegistred", collisionActionRegistred);
  r.Field("needResetCollision", needResetCollision);
  r.Field("prevBoxHandCollisionTimer", prevBoxHandCollisionTimer);
  r.State("PrevRegistredBall", PrevRegistredBall);
}
