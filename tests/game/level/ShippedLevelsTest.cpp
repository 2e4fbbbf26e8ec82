#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"
#include "support/ShippedGame.h"

namespace {

struct LevelCase {
  int buildIndex;
  float seconds;            // how long the level runs without a shot
  displayStates expected;   // the screen it shows then
};

class ShippedLevelsTest : public ::testing::TestWithParam<LevelCase> {};

// Every level of the build list starts after its intro; left alone, an ordinary level waits
// for its time to run out and is lost, a survival level is won.
TEST_P(ShippedLevelsTest, StartsAfterItsIntroAndEndsByItsRules) {
  const LevelCase c = GetParam();
  ShippedGame game;
  Engine& engine = game.engine;
  ASSERT_TRUE(engine.LoadNow(c.buildIndex));
  game.Seconds(6.5f);
  GameMenu* menu = GameMenu::instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
  game.Seconds(c.seconds);
  EXPECT_EQ(menu->CurrentMenuState, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelsTest,
                         ::testing::Values(LevelCase{1, 92.f, displayStates::GameOverScreen},
                                           LevelCase{2, 62.f, displayStates::GameOverScreen},
                                           LevelCase{3, 47.f, displayStates::LevelCompleteScreen},
                                           LevelCase{4, 92.f, displayStates::GameOverScreen},
                                           LevelCase{5, 77.f, displayStates::GameOverScreen},
                                           LevelCase{6, 92.f, displayStates::GameOverScreen},
                                           LevelCase{7, 92.f, displayStates::GameOverScreen},
                                           LevelCase{8, 92.f, displayStates::GameOverScreen},
                                           LevelCase{9, 92.f, displayStates::GameOverScreen},
                                           LevelCase{10, 92.f, displayStates::GameOverScreen},
                                           LevelCase{11, 122.f, displayStates::GameOverScreen}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           return "level" + std::to_string(info.param.buildIndex);
                         });

TEST(ShippedLevelsFinishTest, ReachingTheTargetTurnsTheWhiteHolesGold) {
  ShippedGame game;
  Engine& engine = game.engine;
  ASSERT_TRUE(engine.LoadNow(4));
  game.Seconds(6.5f);
  ASSERT_NE(PlayerStats::_instance.get(), nullptr);
  PlayerStats::_instance->addScore(50);
  engine.Frame(1.f / 60.f);
  for (const char* name : {"Hole Finish Left", "Hole Finish Right"}) {
    GameObject* hole = GameObject::Find(name);
    ASSERT_NE(hole, nullptr) << name;
    EXPECT_EQ(hole->GetComponent<BaseHoleObject>()->_type, PointTargetType::GoldGameFinish) << name;
  }
  EXPECT_EQ(GameObject::Find("Hole 25")->GetComponent<BaseHoleObject>()->_type, PointTargetType::_25pt);
}

// In the survival level, the earlier the cancel hole is hit, the richer the rejected hole becomes.
TEST(ShippedLevelsFinishTest, CancelHoleRetypesTheRejectedHoleByTheCurve) {
  ShippedGame game;
  const std::string script = (R"({"cmd":"load","index":3}
{"cmd":"seconds","t":6.5}
{"cmd":"call","path":"#manager:GameManager","method":"PointGoal","args":["#holeCancel:BaseHoleObject","_cancellpoints"]}
{"cmd":"get","path":"#rejected:BaseHoleObject._type"}
{"cmd":"seconds","t":40}
{"cmd":"call","path":"#manager:GameManager","method":"PointGoal","args":["#holeCancel:BaseHoleObject","_cancellpoints"]}
{"cmd":"get","path":"#rejected:BaseHoleObject._type"}
)");
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(script, &allOk);
  EXPECT_TRUE(allOk);
  ASSERT_EQ(answers.size(), 7u);
  EXPECT_EQ(answers[3]["value"], "_100pt") << "hit at the start: curve value 1.0";
  EXPECT_EQ(answers[6]["value"], "_10pt") << "hit near the end: curve value below 0.24";
}

// The first level played to a win by pointer commands alone: two shots, then the clock runs out
// with the target reached.
TEST(ShippedLevelsPlayTest, FirstLevelIsWonByTwoShots) {
  ShippedGame game;
  std::string script = R"({"cmd":"load","index":1}
{"cmd":"seconds","t":6.5}
)";
  for (const char* pull : {"[0.3,-4.2]", "[-0.4,-4.2]"}) {
    script += R"({"cmd":"pointer","action":"down","world":[0,-3.1]}
{"cmd":"frames","n":2}
{"cmd":"pointer","action":"move","world":)" + std::string(pull) + R"(}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":)" + std::string(pull) + R"(}
{"cmd":"seconds","t":5}
)";
  }
  script += R"({"cmd":"get","path":"#manager:PlayerStats.currScore"}
{"cmd":"seconds","t":90}
{"cmd":"get","path":"#menu:GameMenu.CurrentMenuState"}
)";
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(script, &allOk);
  EXPECT_TRUE(allOk);
  ASSERT_GE(answers.size(), 3u);
  EXPECT_GE(answers[answers.size() - 3]["value"].get<int>(), 60) << "the points target is reached";
  EXPECT_EQ(answers.back()["value"], "LevelCompleteScreen");
}

// The magnet level's 100-point hole sits in a pocket that a straight shot bounces off; a press on
// the magnet button while the ball rises past the pocket pulls it over the lip and in.
TEST(ShippedLevelsPlayTest, TheMagnetPullsTheBallIntoThePocketHole) {
  ShippedGame game;
  std::string shot = R"({"cmd":"pointer","action":"down","world":[0,-3.1]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":[0.15,-4.45]}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":[0.15,-4.45]}
)";
  std::string press = R"({"cmd":"pointer","action":"down","world":[2.0,0.2]}
{"cmd":"frames","n":3}
{"cmd":"pointer","action":"up","world":[2.0,0.2]}
)";
  std::string score = R"({"cmd":"seconds","t":4}
{"cmd":"get","path":"#manager:PlayerStats.currScore"}
)";
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(R"({"cmd":"load","index":6}
{"cmd":"seconds","t":7}
)" + shot + R"({"cmd":"frames","n":72}
)" + press + score + R"({"cmd":"seconds","t":3}
)" + shot + score,
                                                 &allOk);
  EXPECT_TRUE(allOk);
  std::vector<int> scores;
  for (auto& a : answers)
    if (a.contains("value")) scores.push_back(a["value"].get<int>());
  EXPECT_EQ(scores, (std::vector<int>{100, 100})) << "pulled in by the magnet; without it the same shot scores nothing";
}

// The automatic magnet of level 7 pulls for 1.5 s after every 1.5 s of rest: a shot timed so that
// the ball rises past the pocket while it pulls ends in the 100-point hole beside it.
TEST(ShippedLevelsPlayTest, ATimedShotMeetsTheAutomaticMagnetsWave) {
  ShippedGame game;
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(R"({"cmd":"load","index":7}
{"cmd":"frames","n":480}
{"cmd":"pointer","action":"down","world":[0,-3.1]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":[-0.15,-4.45]}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":[-0.15,-4.45]}
{"cmd":"seconds","t":4}
{"cmd":"get","path":"#manager:PlayerStats.currScore"}
)",
                                                 &allOk);
  EXPECT_TRUE(allOk);
  EXPECT_EQ(answers.back()["value"], 100);
}

// Level 8's gap is guarded by a fire that rests and burns in turn: the same straight shot goes
// through to the 100-point hole while it rests and is burnt while it burns.
TEST(ShippedLevelsPlayTest, TheFireGuardsTheGapInTurns) {
  struct Case {
    int waitFrames;  // from the level's load to the shot
    int score;
  };
  for (const Case& c : {Case{420, 100}, Case{540, 0}}) {
    SCOPED_TRACE(c.waitFrames);
    ShippedGame game;
    bool allOk = false;
    std::vector<nlohmann::json> answers = game.Run(R"({"cmd":"load","index":8}
{"cmd":"frames","n":)" + std::to_string(c.waitFrames) + R"(}
{"cmd":"pointer","action":"down","world":[0,-3.1]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":[0,-4.45]}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":[0,-4.45]}
{"cmd":"seconds","t":4}
{"cmd":"get","path":"#manager:PlayerStats.currScore"}
)",
                                                   &allOk);
    EXPECT_TRUE(allOk);
    EXPECT_EQ(answers.back()["value"], c.score);
  }
}

// Level 9's 100-point hole is shut in a room; the teleport on the right puts a ball that falls
// into it out above that hole.
TEST(ShippedLevelsPlayTest, TheTeleportTakesTheBallIntoTheClosedRoom) {
  ShippedGame game;
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(R"({"cmd":"load","index":9}
{"cmd":"seconds","t":7}
{"cmd":"pointer","action":"down","world":[0,-3.1]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":[-0.4,-4.4]}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":[-0.4,-4.4]}
{"cmd":"seconds","t":4}
{"cmd":"get","path":"#manager:PlayerStats.currScore"}
)",
                                                 &allOk);
  EXPECT_TRUE(allOk);
  EXPECT_EQ(answers.back()["value"], 100);
}

// Level 10's 100-point hole sits in a cage shut by a door: a straight shot bounces off it until a
// shot through the switcher has opened it.
TEST(ShippedLevelsPlayTest, TheSwitcherOpensTheCageDoor) {
  auto shot = [](const char* pull) {
    return std::string(R"({"cmd":"pointer","action":"down","world":[0,-3.1]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":)") + pull + R"(}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":)" + pull + R"(}
{"cmd":"seconds","t":8}
{"cmd":"get","path":"#manager:PlayerStats.currScore"}
{"cmd":"get","path":"#door:DoorsForSwitcher.activatedState"}
)";
  };
  ShippedGame game;
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(R"({"cmd":"load","index":10}
{"cmd":"seconds","t":7}
)" + shot("[0,-4.45]") + shot("[-0.4,-4.4]") + shot("[0,-4.45]"),
                                                 &allOk);
  EXPECT_TRUE(allOk);
  std::vector<nlohmann::json> values;
  for (auto& a : answers)
    if (a.contains("value")) values.push_back(a["value"]);
  EXPECT_EQ(values, (std::vector<nlohmann::json>{0, false, 25, true, 125, true}))
      << "bounced off the shut door; the switcher (and the 25 beyond it); in through the open door";
}

// Level 11's only way up is blocked by a water pump: a shot up the left knocks off its left side,
// a shot off the deflector its right side, and through the wreck the ball reaches the 100.
TEST(ShippedLevelsPlayTest, TheWreckedPumpOpensTheWayUp) {
  auto shot = [](const char* pull) {
    return std::string(R"({"cmd":"pointer","action":"down","world":[0,-3.1]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":)") + pull + R"(}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":)" + pull + R"(}
{"cmd":"seconds","t":8}
{"cmd":"get","path":"#pump:WaterpumpObject.objectState"}
{"cmd":"get","path":"#manager:PlayerStats.currScore"}
)";
  };
  ShippedGame game;
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(R"({"cmd":"load","index":11}
{"cmd":"seconds","t":7}
)" + shot("[-0.2,-4.45]") + shot("[-0.45,-4.5]") + shot("[-0.25,-4.5]"),
                                                 &allOk);
  EXPECT_TRUE(allOk);
  std::vector<nlohmann::json> values;
  for (auto& a : answers)
    if (a.contains("value")) values.push_back(a["value"]);
  EXPECT_EQ(values, (std::vector<nlohmann::json>{"LeftDestroyed", 0, "AllDestroyed", 0, "AllDestroyed", 100}));
}

}  // namespace
