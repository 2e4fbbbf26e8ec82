#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/ShippedGame.h"

namespace {

// Scenario lines: the ball pulled `distance` back from its hook at (0, -2.6), `degrees` to the
// right of straight down (it flies that many degrees to the left of straight up), and let go.
std::string Shot(float degrees, float distance) {
  const float a = degrees * 3.14159265f / 180.f;
  char pull[64];
  std::snprintf(pull, sizeof pull, "[%.3f,%.3f]", distance * std::sin(a), -2.6f - distance * std::cos(a));
  return R"({"cmd":"pointer","action":"down","world":[0,-2.6]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":)" +
         std::string(pull) + R"(}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":)" +
         std::string(pull) + "}\n";
}
// The HUD's big-ball button (low on the left of a 540 x 960 window), then a tap on the field.
std::string PlaceBigBall(const std::string& at) {
  return R"({"cmd":"pointer","action":"down","screen":[67,240]}
{"cmd":"frames","n":3}
{"cmd":"pointer","action":"up","screen":[67,240]}
{"cmd":"frames","n":3}
{"cmd":"pointer","action":"move","world":)" +
         at + R"(}
{"cmd":"pointer","action":"down","world":)" +
         at + R"(}
{"cmd":"frames","n":3}
{"cmd":"pointer","action":"up","world":)" +
         at + "}\n" + R"({"cmd":"frames","n":3})" + "\n";
}
const std::string kWaitIntro = R"({"cmd":"seconds","t":7})"
                               "\n";
const std::string kSettle = R"({"cmd":"seconds","t":6})"
                            "\n";
const std::string kGetScore = R"({"cmd":"get","path":"#manager:PlayerStats.currScore"})"
                              "\n";
const std::string kBigBalls = R"({"cmd":"get","path":"#bigBalls:PlayerManipulatedSnails.innerBallCounter"})"
                              "\n";

using SteeringLevelCase = LevelScriptCase;

class SteeringLevelsTest : public ::testing::TestWithParam<SteeringLevelCase> {};

// Each steering level is won through its prop, by pointer commands alone, and the same shot
// without the prop does not get there.
TEST_P(SteeringLevelsTest, ThePropSteersTheBallIntoTheHundred) {
  const SteeringLevelCase& c = GetParam();
  ShippedGame game;
  bool allOk = false;
  EXPECT_EQ(game.ValuesAfterLoad(c.level, c.script, &allOk), c.values);
  EXPECT_TRUE(allOk);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SteeringLevelsTest,
    ::testing::Values(
        // A big ball dropped above the gap turns the ball back over the barrier into the hundred.
        SteeringLevelCase{"bigBall",
                          18,
                          kWaitIntro + PlaceBigBall("[1.7,3.0]") + kBigBalls + Shot(-14.5f, 1.6f) + kSettle + kGetScore,
                          {1, 100}},
        SteeringLevelCase{"withoutTheBigBall", 18, kWaitIntro + Shot(-14.5f, 1.6f) + kSettle + kGetScore, {0}},
        // A tap on the barrier is refused: no big ball, and placing goes on.
        SteeringLevelCase{"bigBallOnTheBarrier",
                          18,
                          kWaitIntro + PlaceBigBall("[-1.0,1.7]") + kBigBalls +
                              R"({"cmd":"get","path":"#bigBalls:PlayerManipulatedSnails.NewInstancedBall"})"
                              "\n",
                          {0, "/Big Ball Template:ManipulatedBall"}},
        // The deflector sends a ball that hits it towards the column, over the hole before it.
        SteeringLevelCase{"deflector", 19, kWaitIntro + Shot(16, 1.8) + kSettle + kGetScore, {100}},
        SteeringLevelCase{"deflectorSteeperShot", 19, kWaitIntro + Shot(20, 1.6) + kSettle + kGetScore, {100}}),
    [](const ::testing::TestParamInfo<SteeringLevelCase>& info) { return std::string(info.param.name); });

}  // namespace
