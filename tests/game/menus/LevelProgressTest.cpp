/*
 * Drives the menu's level progress through the fixture scene: which level buttons open, what a win
 * or a loss changes, and which screen follows. PlayLevel puts the menu into a level with a given
 * score, then the tests call the menu's win, continue and game-over entry points and read back its
 * state. Progress, scores and the loss count go through the PlayerPrefsHook store, which outlives
 * Load() but not a TearDown and SetUp pair. Calling Load() in mid-test therefore stands for the
 * next scene of the same run.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/holes/ScoreItem.h"
#include "game/menus/MenuButton.h"
#include "game/menus/MenuFixture.h"

namespace {

class LevelProgressTest : public MenuFixture {
 protected:
  // Takes a zero-based index, so button 0 carries the label "1"; at() throws on an index past the
  // list instead of reading beyond it.
  Button* LevelButton(int i) { return menu->LevelSelectElements.levelButtons.at(static_cast<std::size_t>(i)).get(); }
  // Calls the MenuButton handler directly instead of pressing the Button, so what a click does
  // depends here on the menu's current mode and not on the button's press handling.
  void Click(int i) { LevelButton(i)->GetComponent<MenuButton>()->TaskOnClick(); }
  /// The scene is the level of index `level` (from the fixture's level list: build index level + 1).
  void PlayLevel(int level, int score) {
    menu->current_level = level;
    // A level other than the frontier counts as an old one: with levelReached at 3, level 1 sets
    // the flag and level 3 clears it. Tests that need a certain frontier must set levelReached
    // before calling PlayLevel.
    menu->isStartedOldLevel = menu->levelReached != level;
    menu->HudContainer();
    stats->currScore = score;
  }
  // Reads the object's own active flag, so the answer does not depend on whether its parent
  // screens are shown.
  bool NameInputShown() { return Obj("NameInput")->activeSelf(); }
  /// A button of the kept continue screen (a later scene's copy of it stays hidden).
  static void PressKept(const std::string& name) {
    // Looks through the direct children of the static continue container, because a search by name
    // from the scene roots could find the hidden copy that a later scene brings.
    for (auto& child : GameMenu::continueContainerObj->children())
      if (child->name() == name) child->GetComponent<Button>()->Press();
  }
};

TEST_F(LevelProgressTest, LevelListComesFromTheTemplateLines) {
  EXPECT_EQ(menu->levelCount, 5);
  // Maps a build index back to a list index: scene 3 is the third line of the list, hence index 2.
  EXPECT_EQ(menu->GetCurrentLevel(3), 2);
  EXPECT_EQ(menu->GetCurrentLevel(99), 0) << "a scene outside the list counts as the first level";
  menu->LevelListTemplate->text = "4\nnot a scene\n 6 \n\n7x";
  menu->ComputeLvlsDict();
  EXPECT_EQ(menu->levelCount, 2);
  EXPECT_EQ(menu->LevelsDictionary, (std::map<int, int>{{0, 4}, {2, 6}}));
}

TEST_F(LevelProgressTest, AFreshInstallOpensOnlyTheFirstLevel) {
  ASSERT_EQ(menu->LevelSelectElements.levelButtons.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(LevelButton(i)->interactable, i == 0) << i;
    EXPECT_EQ(LevelButton(i)->GetComponent<MenuButton>()->Label(), std::to_string(i + 1));
  }
  // In score mode a click asks for the level's scores; with none stored the select screen stays
  // up. The same click after LevelSelectContainer loads the level, so the container opened last
  // decides what the buttons do.
  menu->LevelSelectScoreContainer();
  Click(0);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::LevelSelectScreen) << "level 1 was never won";
  menu->LevelSelectContainer();
  Click(0);
  EXPECT_TRUE(engine->loadPending()) << "play mode loads the level";
}

TEST_F(LevelProgressTest, AWinWithANameOpensTheNextLevelAndListsTheScore) {
  // On a fresh store levelReached is 0, so level 0 is the frontier and winning it moves progress
  // to 1, both in the menu and in the store.
  PlayLevel(0, 40);
  menu->LevelCompleteContainer();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::LevelCompleteScreen);
  EXPECT_EQ(menu->levelReached, 1);
  EXPECT_EQ(PlayerPrefsHook::GetInt("levelReached", 0), 1);
  ASSERT_TRUE(NameInputShown()) << "an empty list is always beaten";
  menu->LevelCompletedElements.TextInput->SetText("Ann");
  menu->ContinueLevelButton();
  // An entry is stored as the name, a comma, the score and a full stop, and the level's list ends
  // with a newline.
  EXPECT_EQ(PlayerPrefsHook::GetString("LevelScores", "Empty"), "Ann,40.\n");
  EXPECT_TRUE(engine->loadPending()) << "on to level 2";

  Load();  // the next scene: level 2 open, the score listed from the store
  // Load() has replaced the menu pointer, so this value was read back from the store and is not
  // left over from the win above.
  EXPECT_EQ(menu->levelReached, 1);
  EXPECT_TRUE(LevelButton(1)->interactable);
  EXPECT_FALSE(LevelButton(2)->interactable);
  menu->LevelSelectContainer();  // play mode first, then scores: the buttons only show scores now
  menu->LevelSelectScoreContainer();
  Click(0);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::scoreScreen);
  EXPECT_FALSE(engine->loadPending());
  GameObject* rows = Obj("Rows");
  ASSERT_EQ(rows->children().size(), 1u);
  auto* item = rows->children()[0]->GetComponent<ScoreItem>();
  EXPECT_EQ(item->UserName->text, "Ann");
  EXPECT_EQ(item->ScoreText->text, "40");
  EXPECT_EQ(item->AwardIcon->sprite, "gold");
}

TEST_F(LevelProgressTest, ScoreRowsAreSortedAndRowsPastTheAwardsShowTheLast) {
  menu->levelReached = 1;
  // The scores are deliberately out of order: 1, 9, 5, 7, 3 must come out as 9, 7, 5, 3, 1. There
  // are three award icons for five rows, so the fourth and fifth repeat "bronze".
  menu->ScoresTable = {{{"A", 1}, {"B", 9}, {"C", 5}, {"D", 7}, {"E", 3}}};
  // The argument is the one-based level number as text: "1" lists ScoresTable[0], and "2" further
  // down lists the empty ScoresTable[1].
  menu->ShowScoreList("1");
  GameObject* rows = Obj("Rows");
  ASSERT_EQ(rows->children().size(), 5u);
  std::vector<std::string> names, icons;
  for (auto& row : rows->children()) {
    names.push_back(row->GetComponent<ScoreItem>()->UserName->text);
    icons.push_back(row->GetComponent<ScoreItem>()->AwardIcon->sprite);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"B", "D", "C", "E", "A"}));
  EXPECT_EQ(icons, (std::vector<std::string>{"gold", "silver", "bronze", "bronze", "bronze"}));
  menu->ScoresTable.push_back({});
  menu->levelReached = 2;
  menu->LevelSelectScoreContainer();
  menu->ShowScoreList("2");
  EXPECT_EQ(menu->CurrentMenuState, displayStates::LevelSelectScreen) << "an empty list leaves the select shown";
}

// One win and what must follow it. Levels are zero-based, so with the fixture's five levels the
// last is 4, and a reached value of 5 means that the whole game has been won. The expected screen
// is compared just for rows that expect no load.
struct WinCase {
  const char* name;
  int reached, level, levelCount;
  int expectReached;
  bool expectLoad;             // continue loads the next open level
  displayStates expectScreen;  // else the screen continue shows
};

TEST_F(LevelProgressTest, WinningAdvancesOnlyFromTheFrontier) {
  const WinCase cases[] = {
      {"the frontier opens the next", 2, 2, 5, 3, true, displayStates::LevelCompleteScreen},
      {"an older level leaves progress as it is", 3, 1, 5, 3, true, displayStates::LevelCompleteScreen},
      {"the last level opens nothing more: the end of the game", 4, 4, 5, 5, false, displayStates::GameEndScreen},
      {"an older level replayed after the whole game: the menu", 5, 1, 5, 5, false, displayStates::MenuScreen},
  };
  for (const WinCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the engine and empties the store by hand, so that progress saved by one row cannot
    // leak into the next. The calls stay paired: the first TearDown undoes the framework's SetUp,
    // and the framework's TearDown undoes the last SetUp.
    TearDown();
    SetUp();
    // Must come before PlayLevel, which compares levelReached with the level to tell a replay from
    // a first win.
    menu->levelReached = c.reached;
    PlayLevel(c.level, 10);
    menu->LevelCompleteContainer();
    EXPECT_EQ(menu->levelReached, c.expectReached);
    menu->ContinueLevelButton();
    if (c.expectLoad) {
      EXPECT_TRUE(engine->loadPending()) << "the next open level is loaded";
    } else {
      EXPECT_EQ(menu->CurrentMenuState, c.expectScreen);
    }
  }
}

TEST_F(LevelProgressTest, TheNameIsOfferedOnlyForAScoreAtLeastTheBest) {
  // The best score of level 0 is 30, so 30 is still offered a name while 29 is not.
  menu->ScoresTable = {{{"Bob", 30}}};
  PlayLevel(0, 30);
  menu->LevelCompleteContainer();
  EXPECT_TRUE(NameInputShown()) << "equal to the best";
  PlayLevel(0, 29);
  menu->LevelCompleteContainer();
  EXPECT_FALSE(NameInputShown()) << "lower";
  rules->isNoLevelScoreSupport = true;
  // The table held one list; finishing level index 3 extends it to four, even though this level
  // keeps no scores.
  PlayLevel(3, 99);
  menu->LevelCompleteContainer();
  EXPECT_FALSE(NameInputShown()) << "a level without scores";
  EXPECT_EQ(menu->ScoresTable.size(), 4u) << "its list is still made";

  rules->isNoLevelScoreSupport = false;
  // Level index 1 has an empty list, so 50 would qualify. The name alone, at two letters, keeps
  // the score out.
  PlayLevel(1, 50);
  menu->LevelCompleteContainer();
  menu->LevelCompletedElements.TextInput->SetText("Al");
  menu->ContinueLevelButton();
  EXPECT_TRUE(menu->ScoresTable[1].empty()) << "two letters are too short to keep";
}

TEST_F(LevelProgressTest, TimeOutsAreContinuedOnlyWithTheOptionAndOncePerRun) {
  PlayLevel(0, 0);
  menu->GameOverContainer(false);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GameOverScreen) << "option off";

  menu->allow_TimeAdsRetry = true;
  PlayLevel(0, 0);
  // The time starts at the full added_levelTime and must read half of it after the resume: with
  // 60, it goes from 60 to 30. IsGameEnded is set by hand as well, so that the resume has
  // something to clear.
  stats->time = rules->added_levelTime;
  manager->IsGameEnded = true;
  // The offer needs both the option and an unused continue for this level. Accepting it marks the
  // continue as used, which makes the same expression false for the second time-out.
  menu->GameOverContainer(menu->allow_TimeAdsRetry && !menu->IsCanLevelRewardDictionary());
  EXPECT_EQ(menu->CurrentMenuState, displayStates::ContinueAdsScreen);
  menu->ContinueAdsContainer(true);  // opened twice: each button still has one action
  PressKept("SeeAds");
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen) << "play resumes at once";
  EXPECT_FLOAT_EQ(stats->time, rules->added_levelTime / 2.f);
  EXPECT_FALSE(manager->IsGameEnded);
  EXPECT_TRUE(menu->IsCanLevelRewardDictionary());
  EXPECT_FALSE(menu->allow_TimeAdsRetry && !menu->IsCanLevelRewardDictionary()) << "a second time-out is not offered";

  menu->ContinueAdsContainer(true);
  PressKept("NoAds");
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GameOverScreen) << "declined";
}

TEST_F(LevelProgressTest, GameOverHolesOfferTheContinueFromTheThirdLossOverRuns) {
  // Losses are counted in the store across scenes: two are made here, the reload reads back 2, and
  // the next one is the third, which brings the offer. A fourth loss goes straight to game over
  // because the level's continue is spent.
  PlayLevel(2, 0);
  menu->GameOverContainerHole();
  menu->GameOverContainerHole();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GameOverScreen);
  EXPECT_EQ(PlayerPrefsHook::GetInt("GameOverFails", 0), 2);

  Load();  // a later scene reads the count back
  EXPECT_EQ(GameMenu::GameOverfailsCount, 2);
  PlayLevel(2, 0);
  menu->GameOverContainerHole();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::ContinueAdsScreen);
  EXPECT_TRUE(menu->IsCanLevelRewardDictionary()) << "with the option off the offer itself uses the level's continue";
  PressKept("SeeAds");
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
  menu->GameOverContainerHole();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GameOverScreen) << "once per level and run";
}

}  // namespace
