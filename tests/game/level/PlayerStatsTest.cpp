/*
 * Checks how PlayerStats keeps the score, the launch speeds and the ball's power fraction, inside
 * the level fixture scene. The score tests watch the callback list while it changes under a
 * running notification. The power tests replace the LevelHooks functions for the ball's state and
 * speed, so the fraction depends on chosen numbers and not on a ball in flight.
 */
#include <gtest/gtest.h>

#include "game/level/LevelFixture.h"

namespace {

class PlayerStatsTest : public LevelFixture {};

// Each score change runs the callbacks as they stood when it began: one subscribed by a callback
// runs from the next change on, and one removed by a callback still runs this time.
TEST_F(PlayerStatsTest, ScoreCallbacksRunOverTheListAsItStood) {
  StartPlay();
  std::vector<int> order;
  stats->onScoreChangedCallback.push_back([&] {
    order.push_back(1);
    // The size is 1 only on the very first run, so the second callback is subscribed once. The
    // first change therefore records 1, and the second records 1 and 2.
    if (order.size() == 1) stats->onScoreChangedCallback.push_back([&] { order.push_back(2); });
  });
  stats->addScore(3);
  stats->addScore(4);
  EXPECT_EQ(stats->currScore, 7);
  EXPECT_EQ(order, (std::vector<int>{1, 1, 2}));

  order.clear();
  // This one goes to the front, so it empties the list while the other two are still due. Its 0
  // also makes the size 2 by the time callback 1 has recorded itself, which keeps that one from
  // subscribing again.
  stats->onScoreChangedCallback.insert(stats->onScoreChangedCallback.begin(), [&] {
    order.push_back(0);
    stats->onScoreChangedCallback.clear();
  });
  stats->addScore(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2})) << "cleared during the run, the rest still runs";
  // The list is empty by now, so this change adds nothing to the order.
  stats->addScore(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(PlayerStatsTest, LaunchSpeedsKeepTheirMaximumAndResetClearsThem) {
  StartPlay();
  EXPECT_FALSE(stats->isMaxVelocityRegistred);
  stats->RegisterMaxVelocity(6.f);
  // A lower speed after a higher one must leave the maximum at 6.
  stats->RegisterMaxVelocity(2.f);
  EXPECT_TRUE(stats->isMaxVelocityRegistred);
  EXPECT_EQ(stats->MaxStartedSpeed, 6.f);
  stats->CurrentStartedSpeed = 5.f;
  stats->percentStartedStrech = 0.5f;
  stats->currScore = 9;
  stats->ResetBasicStats();
  EXPECT_EQ(stats->MaxStartedSpeed + stats->CurrentStartedSpeed + stats->percentStartedStrech, 0.f);
  EXPECT_EQ(stats->currScore, 0);
}

// One row of the table: the hook answers, the rule settings and launch values to set, and the
// fraction they must give.
struct PowerCase {
  const char* name;
  bool pushed, velocityLevel;
  float target, startedSpeed, stretch, speed, velocityPos;
  float expected;
};

TEST_F(PlayerStatsTest, BallPowerFractionByLevelKind) {
  // With a target the fraction is speed over target, 5 / 10 = 0.5, and 50 / 10 is held at 1. With
  // a target of 0 the launch speed is scaled up to a full pull, 8 / 0.5 = 16, and 4 / 16 = 0.25.
  // The last row has nothing to divide by and must still give 0.
  const PowerCase cases[] = {
      {"ball not launched", false, false, 10.f, 0.f, 0.f, 5.f, 0.f, 1.f},
      {"against the level's reference speed", true, false, 10.f, 0.f, 0.f, 5.f, 0.f, 0.5f},
      {"against the launch speed at full pull", true, false, 0.f, 8.f, 0.5f, 4.f, 0.f, 0.25f},
      {"faster than the target", true, false, 10.f, 0.f, 0.f, 50.f, 0.f, 1.f},
      {"velocity level shows its position", true, true, 10.f, 0.f, 0.f, 50.f, 0.3f, 0.3f},
      {"a launch without pull or speed", true, false, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
  };
  StartPlay();
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The hooks refer to the row of this round, so they are set anew for each case.
    LevelHooks::isBallPushed = [&](GameObject&) { return c.pushed; };
    LevelHooks::ballVelocityMagnitude = [&](GameObject&) { return c.speed; };
    rules->isVelocityLevel = c.velocityLevel;
    rules->velocityLevelTargetBallVelocity = c.target;
    rules->currentVelocityLevelPos = c.velocityPos;
    stats->CurrentStartedSpeed = c.startedSpeed;
    stats->percentStartedStrech = c.stretch;
    stats->UpdateBallPowerFraction();
    EXPECT_FLOAT_EQ(stats->currentPercentageBallPowerClamped, c.expected);
  }
}

TEST_F(PlayerStatsTest, BallPowerRoutineRunsEveryHalfSecondOfGameTime) {
  float speed = 5.f;
  // Both hooks are in place before StartPlay, so the routine's first reading already sees them.
  // The speed is captured by reference, and changing the variable later changes what the routine
  // reads.
  LevelHooks::isBallPushed = [](GameObject&) { return true; };
  LevelHooks::ballVelocityMagnitude = [&](GameObject&) { return speed; };
  rules->velocityLevelTargetBallVelocity = 10.f;
  StartPlay();
  // Half a second is 30 frames, so 31 are enough for a reading of 5 / 10.
  Frames(31);
  EXPECT_FLOAT_EQ(stats->currentPercentageBallPowerClamped, 0.5f);
  speed = 8.f;
  Frames(20);
  EXPECT_FLOAT_EQ(stats->currentPercentageBallPowerClamped, 0.5f) << "not yet due";
  // That makes 63 frames since StartPlay, past the full second, so the next reading gives 8 / 10.
  Frames(12);
  EXPECT_FLOAT_EQ(stats->currentPercentageBallPowerClamped, 0.8f);
}

}  // namespace
