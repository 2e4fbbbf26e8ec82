/*
 * Plays JSON commands against the level fixture scene and checks what comes back. Each command
 * goes as text to ScenarioRunner::Execute, whose answer carries an "ok" flag and, for a read, a
 * "value". The commands of one test share one scene, so every row acts on the state the earlier
 * ones left and their order matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/ScenarioRunner.h"
#include "game/level/LevelFixture.h"

namespace {
using nlohmann::json;

class LevelScenarioTest : public LevelFixture {};

// The scenario runner reaches the level's fields and operations by the game's own names.
TEST_F(LevelScenarioTest, FieldsAndOperationsAnswerByTheirNames) {
  // Each row pairs a command with the value it must answer; nullptr marks a row where only "ok"
  // counts. The rows build on each other: a frame runs before the HUD is entered, the 60 points
  // are added before CanLevelFinish is asked, and the last read finds ContinueAdsScreen as the
  // previous state because the two GameOverContainer calls came in that order.
  const std::vector<std::pair<std::string, json>> script = {
      {R"({"cmd":"frames","n":1})", nullptr},
      {R"({"cmd":"call","path":"#menu:GameMenu","method":"HudContainer","args":[]})", nullptr},
      {R"({"cmd":"get","path":"#rules:GameConditions.LevelTime"})", 8.0},
      {R"({"cmd":"get","path":"#rules:GameConditions.levelVelocity.RoundsBoxHandPush"})", 7},
      {R"({"cmd":"get","path":"GameConditions::instance"})", "#rules:GameConditions"},
      {R"({"cmd":"get","path":"#manager:GameManager.MenuGroup"})", "#menu:GameMenu"},
      {R"({"cmd":"call","path":"#manager:PlayerStats","method":"addScore","args":[60]})", nullptr},
      {R"({"cmd":"call","path":"#manager:PlayerStats","method":"CanLevelFinish","args":[]})", true},
      {R"({"cmd":"set","path":"GameManager::IsMultiballPush","value":true})", nullptr},
      {R"({"cmd":"get","path":"GameManager::AllowUserMultiballPush"})", true},
      {R"({"cmd":"set","path":"#manager:PlayerStats.Time","value":4})", nullptr},
      {R"({"cmd":"call","path":"#input:Touchable","method":"GetCursorPosClosest","args":[[0,0]]})",
       json::array({1000.0, 1000.0})},
      {R"({"cmd":"call","path":"#manager:GameManager","method":"PointGoal","args":[null,"GoldGameFinish"]})", nullptr},
      {R"({"cmd":"get","path":"#menu:GameMenu.CurrentMenuState"})", "LevelCompleteScreen"},
      {R"({"cmd":"get","path":"#manager:GameManager.IsGameEnded"})", true},
      {R"({"cmd":"get","path":"Time::timeScale"})", 0.0},
      {R"({"cmd":"call","path":"#menu:GameMenu","method":"GameOverContainer","args":[true]})", nullptr},
      {R"({"cmd":"get","path":"#menu:GameMenu.CurrentMenuState"})", "ContinueAdsScreen"},
      {R"({"cmd":"call","path":"#menu:GameMenu","method":"GameOverContainer","args":[]})", nullptr},
      {R"({"cmd":"get","path":"#menu:GameMenu.CurrentMenuState"})", "GameOverScreen"},
      {R"({"cmd":"get","path":"#menu:GameMenu.PrevMenuState"})", "ContinueAdsScreen"},
  };
  ScenarioRunner runner(*engine);
  for (auto& [command, expected] : script) {
    json answer = runner.Execute(command);
    // An answer without an "ok" field counts as failed. The assertion ends the test at the first
    // refused command, since later rows would then be judged on the wrong state.
    ASSERT_TRUE(answer.value("ok", false)) << command << " answered " << answer.dump();
    if (!expected.is_null()) {
      EXPECT_EQ(answer["value"], expected) << command;
    }
  }
}

// Numbers at the ends of an int: refused with an error answer, or saturated where a score adds up.
TEST_F(LevelScenarioTest, OperationsTakeNumbersAtTheEndsOfAnInt) {
  ScenarioRunner runner(*engine);
  runner.Execute(R"({"cmd":"frames","n":1})");
  // The second addition would go past the top of an int, so the score has to stay at 2147483647
  // instead of wrapping to a negative number.
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(
        runner.Execute(R"({"cmd":"call","path":"#manager:PlayerStats","method":"addScore","args":[2147483647]})")
            .value("ok", false));
  EXPECT_EQ(runner.Execute(R"({"cmd":"get","path":"#manager:PlayerStats.currScore"})")["value"], 2147483647);
  // From 2147483647 the first of these brings the score to -1. The second would give -2147483649,
  // one below the lowest int, so it has to stop at -2147483648.
  runner.Execute(R"({"cmd":"call","path":"#manager:PlayerStats","method":"addScore","args":[-2147483648]})");
  runner.Execute(R"({"cmd":"call","path":"#manager:PlayerStats","method":"addScore","args":[-2147483648]})");
  EXPECT_EQ(runner.Execute(R"({"cmd":"get","path":"#manager:PlayerStats.currScore"})")["value"], -2147483648LL);

  json change = runner.Execute(R"({"cmd":"call","path":"#menu:GameMenu","method":"ChangeLevel","args":[2147483647]})");
  EXPECT_TRUE(change.value("ok", false)) << "no such level: logged, and nothing happens";
  bool named = false;
  // The message names the argument plus one, 2147483648, which an int cannot hold; a sum that
  // wrapped would print another number and not match.
  for (auto& line : Log::Recent()) named = named || line.find("No scene for level 2147483648") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
