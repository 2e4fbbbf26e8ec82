#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/level/GameManager.h"
#include "game/menus/GameMenu.h"
#include "support/ShippedGame.h"

namespace {

// The first level of the shipped content, opened as the first scene of a run (as --level 1 does).
TEST(LevelIntroTest, ShowsTheMissionThenStartsPlayWithTheLevelMusic) {
  ShippedGame game;
  Engine& engine = game.engine;
  ASSERT_TRUE(engine.LoadNow(1));
  Platform::takeSounds();

  for (int i = 0; i < 12; ++i) engine.Frame(1.f / 60.f);
  GameMenu* menu = GameMenu::instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->gameActive) << "the mission is on show";
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f) << "the intro's own waits run";

  game.Seconds(6.f);
  EXPECT_TRUE(menu->gameActive);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
  EXPECT_EQ(menu->current_level, 0) << "level 1 is the first of the level list";

  std::vector<std::string> keys;
  for (auto& s : Platform::takeSounds()) keys.push_back(s["key"].get<std::string>());
  EXPECT_EQ(keys, (std::vector<std::string>{"CSWEEP11", "Hopscotch"}));
}

// Back to the main menu from a level (no scene load): the menu music starts once.
TEST(LevelIntroTest, TheMainMenuStartsItsMusicOnceAfterTheLevelMusic) {
  ShippedGame game;
  ASSERT_TRUE(game.engine.LoadNow(1));
  game.Seconds(7.f);
  GameMenu* menu = GameMenu::instance();
  ASSERT_NE(menu, nullptr);
  Platform::takeSounds();
  menu->PauseContainer();
  menu->MenuContainer();
  game.Seconds(0.5f);
  menu->MenuContainer();
  game.Seconds(0.5f);
  int menuMusic = 0;
  for (auto& s : Platform::takeSounds()) menuMusic += s["key"] == "Squirrelling(slapstick)";
  EXPECT_EQ(menuMusic, 1);
  EXPECT_TRUE(menu->alreadyMenuBGMPlayed);
  EXPECT_FALSE(menu->alreadyGameBGMPlayed);
}

}  // namespace
