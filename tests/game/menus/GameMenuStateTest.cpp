/*
 * Calls the menu's own methods in a scene from the fixture and checks that the current screen, the
 * gameActive flag, Time::timeScale and the visible containers stay in step. The HUD is the one
 * screen tested here on which play runs. Pause, HUD, continue and music containers are held in
 * static references that outlive a scene, so loading again must leave the first ones in place.
 * Later tests cover button listeners, delayed pausing and the turbo button, where repeated calls
 * must not add up.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/menus/MenuFixture.h"

namespace {

class GameMenuStateTest : public MenuFixture {};

struct MenuScreenCase {
  displayStates state;
  const char* container;  // shown on entry; nullptr for none
};

TEST_F(GameMenuStateTest, EveryScreenButTheHudStopsTheGameAndShowsItsContainer) {
  const MenuScreenCase cases[] = {
      {displayStates::MenuScreen, "MainMenu"},
      {displayStates::hudScreen, "KeptHud"},
      {displayStates::scoreScreen, "Scores"},
      {displayStates::GameOverScreen, "GameOver"},
      {displayStates::LevelCompleteScreen, "Complete"},
      {displayStates::LevelSelectScreen, "LevelSelect"},
      {displayStates::OptionsScreen, "Options"},
      {displayStates::BigTooltipScreen, "BigTooltip"},
      {displayStates::GamePausedScreen, "PauseScreen"},
      {displayStates::CreditsScreen, "Credits"},
      {displayStates::ContinueAdsScreen, "ContinueScreen"},
  };
  for (const MenuScreenCase& c : cases) {
    // The number of the state tells which row failed.
    SCOPED_TRACE(static_cast<int>(c.state));
    // Hides what the previous row showed, so a visible container must come from this change.
    menu->CloaseAllContainers();
    // One half is neither of the two values expected below, so a change that left the scale alone
    // would be caught.
    Time::timeScale = 0.5f;  // a level's own scale is replaced on every change
    menu->changeDisplayState(c.state);
    bool hud = c.state == displayStates::hudScreen;
    EXPECT_EQ(menu->gameActive, hud);
    EXPECT_FLOAT_EQ(Time::timeScale, hud ? 1.f : 0.f);
    if (c.container) {
      EXPECT_TRUE(Shown(c.container));
    }
  }
  menu->changeDisplayState(displayStates::OptionsScreen);
  EXPECT_FALSE(Shown("BigTooltip")) << "every change hides the big tooltip";
  menu->changeGameState(true);
  EXPECT_FALSE(menu->gameActive) << "the play switch works only on the HUD";
  menu->HudContainer();
  menu->changeGameState(false);
  EXPECT_FALSE(menu->gameActive);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.f);
}

TEST_F(GameMenuStateTest, CloseAllHidesEveryScreenAndTheActiveHud) {
  // The HUD is made active first, so that hiding it below is a real change.
  menu->HudContainer();
  for (const char* name : {"MainMenu", "Scores", "Options", "PauseScreen", "ContinueScreen"})
    Obj(name)->SetActive(true);
  menu->CloaseAllContainers();
  for (const char* name : {"MainMenu", "Scores", "Options", "PauseScreen", "ContinueScreen", "KeptHud", "BigTooltip"})
    EXPECT_FALSE(Shown(name)) << name;
}

TEST_F(GameMenuStateTest, TheBigTooltipReturnsToTheScreenItWasOpenedFrom) {
  menu->PauseContainer();
  menu->BigToolTipContainer();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::BigTooltipScreen);
  menu->CloseBigToolTipContainer();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen);
  EXPECT_TRUE(Shown("PauseScreen"));
  EXPECT_FALSE(menu->gameActive);

  // The same round trip from the HUD: closing the tooltip must set the game running again, whereas
  // from the pause screen it stayed stopped.
  menu->HudContainer();
  menu->BigToolTipContainer();
  menu->CloseBigToolTipContainer();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
  EXPECT_TRUE(menu->gameActive);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

TEST_F(GameMenuStateTest, KeptContainersRegisterOnceAndSurviveTheNextScene) {
  ASSERT_TRUE(GameMenu::gamePausedContainerObjStatic);
  ASSERT_TRUE(GameMenu::hudContainerScriptStatic);
  ASSERT_TRUE(GameMenu::continueContainerObj);
  ASSERT_TRUE(GameMenu::musicNotyfyContainerObj);
  EXPECT_FALSE(Shown("PauseScreen")) << "a kept container hides itself";
  EXPECT_TRUE(Shown("KeptHud")) << "the HUD stays as the scene made it";
  EXPECT_FALSE(Shown("Plane")) << "the plane button starts hidden";
  // The addresses are kept to compare identity after the next load; a copy would look the same by
  // name.
  GamePauseContainer* pause = GameMenu::gamePausedContainerObjStatic.get();
  GameObject* hud = &GameMenu::hudContainerScriptStatic->gameObject();

  Load();  // the next scene brings copies of them all
  EXPECT_EQ(GameMenu::gamePausedContainerObjStatic.get(), pause);
  EXPECT_EQ(&GameMenu::hudContainerScriptStatic->gameObject(), hud);
  int huds = 0;
  // A true comparison adds 1, so the sum is the number of HUD roots that are still active.
  for (GameObject* root : engine->AllRoots()) huds += root->name() == "KeptHud" && root->activeSelf();
  EXPECT_EQ(huds, 1) << "a later HUD copy hides itself rather than overlap the kept one";
}

TEST_F(GameMenuStateTest, AScreenWithoutItsKeptContainerStillSwitches) {
  // Emptying the static references stands for a scene in which these containers were not
  // registered.
  GameMenu::gamePausedContainerObjStatic = Ref<GamePauseContainer>();
  GameMenu::continueContainerObj = Ref<GameObject>();
  menu->HudContainer();
  menu->changeDisplayState(displayStates::GamePausedScreen);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen);
  EXPECT_FALSE(menu->gameActive);
  menu->PauseContainer();  // nothing to show: the screen is left as it is
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen);
  menu->ContinueAdsContainer(true);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::ContinueAdsScreen);
}

TEST_F(GameMenuStateTest, EachButtonGetsItsClickSoundOnceFromTheNextChangeOn) {
  auto* play = Obj("Play")->GetComponent<Button>();
  // Showing the menu makes its Play button active, and the change of screen then gives it the
  // click sound.
  menu->MenuContainer();
  int hooked = play->onClick.listenerCount();
  EXPECT_EQ(hooked, 1);
  menu->LevelSelectContainer();
  menu->MenuContainer();
  EXPECT_EQ(play->onClick.listenerCount(), 1) << "never twice";

  auto* back = Obj("MenuButton")->GetComponent<Button>();  // the scores screen's, not shown yet
  EXPECT_EQ(back->onClick.listenerCount(), 0);
  menu->LevelSelectScoreContainer();
  // The least data the score screen needs here: a chosen level, one table with one entry, and a
  // level reached.
  menu->SelectedLevel = 1;
  menu->ScoresTable = {{{"Ann", 10}}};
  menu->levelReached = 1;
  menu->ScoreContainer();  // shows the back button, then gives it its action
  // One listener is the click sound and the other the button's action. Showing the screen again
  // must still give 2, so the action is replaced and not added a second time.
  EXPECT_EQ(back->onClick.listenerCount(), 2) << "the new action keeps the click sound";
  menu->MenuContainer();
  menu->ScoreContainer();
  EXPECT_EQ(back->onClick.listenerCount(), 2);
}

TEST_F(GameMenuStateTest, PauseNotificationsWithinTheDelayGiveOnePause) {
  menu->HudContainer();
  engine->SendApplicationPause(true);
  // The second notice comes 0.4 seconds after the first, while its delay is still running, and the
  // pause must have come by 0.9. A separate second pause would be due by 1.3 at the latest, so
  // watching the HUD until 1.9 would reveal it.
  Seconds(0.4f);
  engine->SendApplicationPause(false);  // focus back: counts too, but one pause is pending
  EXPECT_TRUE(menu->pausePending);
  Seconds(0.5f);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen);
  EXPECT_FALSE(menu->pausePending);
  menu->HudContainer();
  Seconds(1.f);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen) << "the second notice did not pause again";

  menu->MenuContainer();
  engine->SendApplicationPause(true);
  EXPECT_FALSE(menu->pausePending) << "off the HUD a notice does nothing";
}

TEST_F(GameMenuStateTest, TurboRunsOnlyFromTheLevelsOwnSpeedAndReleaseRestoresIt) {
  menu->HudContainer();
  // Matches the scale of 1 that the HUD has just set; turbo starts only while the two are equal.
  rules->CurrentTimeConstant = 1.f;
  menu->HudTurboMouseDown();
  float turbo = rules->turboTimeScaledComputed;
  EXPECT_FLOAT_EQ(Time::timeScale, turbo);
  // The scale is now the turbo one and no longer the level's, so a second press changes nothing.
  menu->HudTurboMouseDown();
  EXPECT_FLOAT_EQ(Time::timeScale, turbo) << "already on";
  menu->HudTurboMouseUp();
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);

  rules->CurrentTimeConstant = 0.5f;  // back from the pause screen the scale is 1, not the level's
  menu->HudTurboMouseDown();
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f) << "no effect";
  // Release doesn't depend on turbo having started: it writes the level's 0.5 over the current
  // scale of 1.
  menu->HudTurboMouseUp();
  EXPECT_FLOAT_EQ(Time::timeScale, 0.5f) << "release always restores the level's speed";
  EXPECT_TRUE(Obj("Turbo")->activeSelf()) << "the level allows turbo: its button was shown at start";
  EXPECT_TRUE(Obj("HudTurbo")->activeSelf()) << "and the kept HUD's too";
}

}  // namespace
