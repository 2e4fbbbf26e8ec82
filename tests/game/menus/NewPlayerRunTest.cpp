/*
 * Plays two starts of the game over one data folder by sending lists of commands and reading the
 * replies. The first start wins level 1, enters a name and changes the music volume; the second
 * checks that progress, scores, volume and language were kept. Replies are matched to commands by
 * position, so adding or removing a command shifts the indices checked below it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ScenarioRun.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The one-based level number is appended to this path, so "1" at the end names the first level's
// button.
const std::string kLevelButtons = "/Menu/LevelSelectContainer/Content/Panel/Scroll/LevelSelectContent/LevelButton";

/// Runs of the real game over the shipped content and one data folder, as a new player's first
/// and second start.
class NewPlayerRunTest : public ::testing::Test, protected ScenarioCommands {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, and the folder is cleared first so that leftovers
    // of an earlier run cannot pass for a new player's progress.
    dir = fs::path(::testing::TempDir()) / ("holeshot-new-player-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<json> Run(const std::string& locale, const std::vector<json>& commands) {
    // The qualifier is required: this Run hides the base class's function of the same name, so an
    // unqualified call would not find it.
    return ScenarioCommands::Run(dir, commands, locale);
  }
  // Builds a command and reads nothing itself; the value arrives in the reply at the same position
  // in the list.
  static json Interactable(int level) { return Get(kLevelButtons + std::to_string(level) + ":Button.interactable"); }

  fs::path dir;
};

TEST_F(NewPlayerRunTest, TheFirstLevelIsOpenThenAWinOpensTheSecondForTheNextStart) {
  auto first = Run("en_GB.UTF-8",
                   {
                       Load(0),
                       Frames(5),  // the start scene opened at launch shows the main menu
                       Get("#menu:GameMenu.CurrentMenuState"),
                       Get("/Menu/MenuContainer/Content/Play/Label:Text.text"),
                       Call("#menu:GameMenu", "LevelSelectContainer"),
                       Frames(1),
                       Interactable(1),
                       Interactable(2),
                       Call(kLevelButtons + "1:Button", "Press"),
                       Frames(2),
                       Get("#menu:GameMenu.current_level"),
                       Seconds(7.f),  // the intro
                       Get("#menu:GameMenu.CurrentMenuState"),
                       Set("#manager:PlayerStats.currScore", 70),
                       Call("#manager:GameManager", "WinLevel"),
                       Frames(1),
                       Get("#menu:GameMenu.CurrentMenuState"),
                       Get("#menu:GameMenu.levelReached"),
                       Call("/Menu/LevelCompleteContainer/Content/Panel/NameInput:InputField", "SetText", {"Ann"}),
                       Call("#menu:GameMenu", "SetMusicValue", {0.25}),
                       Call("#menu:GameMenu", "ContinueLevelButton"),
                       Frames(2),
                       Get("#menu:GameMenu.current_level"),
                   });
  // One reply per command, 23 in all. The assertion stops the test here if any is absent, before
  // the fixed indices below read past the end.
  ASSERT_EQ(first.size(), 23u);
  EXPECT_EQ(first[2]["value"], "MenuScreen");
  EXPECT_EQ(first[3]["value"], "Play") << "the desktop speaks English";
  EXPECT_EQ(first[6]["value"], true) << "level 1 is open";
  EXPECT_EQ(first[7]["value"], false) << "level 2 is locked";
  // current_level is zero-based: the button ending in 1 loads level 0, and continuing after the
  // win gives 1 in the last reply.
  EXPECT_EQ(first[10]["value"], 0) << "level 1 loaded";
  EXPECT_EQ(first[12]["value"], "hudScreen");
  EXPECT_EQ(first[16]["value"], "LevelCompleteScreen");
  EXPECT_EQ(first[17]["value"], 1);
  EXPECT_EQ(first[22]["value"], 1) << "on to level 2";

  // The same folder is used with a different locale, so "Play" in the menu can come from the
  // stored language but not from the desktop's.
  auto second = Run("ru_RU.UTF-8", {
                                       Load(0),
                                       Frames(5),
                                       Get("/Menu/MenuContainer/Content/Play/Label:Text.text"),
                                       Get("#menu:GameMenu.levelReached"),
                                       Call("#menu:GameMenu", "LevelSelectContainer"),
                                       Frames(1),
                                       Interactable(2),
                                       Interactable(3),
                                       Call("#menu:GameMenu", "ShowScoreList", {"1"}),
                                       Get("#menu:GameMenu.CurrentMenuState"),
                                       Get("#scrollMusic:Slider.value"),
                                   });
  ASSERT_EQ(second.size(), 11u);
  EXPECT_EQ(second[2]["value"], "Play") << "the language chosen at the first start is kept";
  EXPECT_EQ(second[3]["value"], 1);
  EXPECT_EQ(second[6]["value"], true) << "level 2 is open now";
  EXPECT_EQ(second[7]["value"], false);
  // The list opens because the first run stored a score of 70 under the name Ann; the three
  // letters are enough for the name to be kept.
  EXPECT_EQ(second[9]["value"], "scoreScreen") << "level 1's scores are listed";
  EXPECT_FLOAT_EQ(second[10]["value"].get<float>(), 0.25f) << "the music volume set in the first run";
}

}  // namespace
