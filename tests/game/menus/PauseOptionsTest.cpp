/*
 * Covers what surrounds play: the pause screen, the options, the sound switch, the farewell, the
 * HUD texts and saving on quit. Tests that check saving open the shared store on a temporary
 * folder and read it back through a second store, while the others stay with the fixture's
 * in-memory one. Load() replaces the scene but keeps the store, which is how the options are shown
 * to survive. Since menu changes may take effect during a frame, several tests step one before
 * checking.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/localisation/Localisation.h"
#include "game/mechanisms/PlaneObj.h"
#include "game/menus/HudRefresh.h"
#include "game/menus/MenuFixture.h"

namespace {

class PauseOptionsTest : public MenuFixture {};

TEST_F(PauseOptionsTest, PauseSavesAndShowsCompleteOnlyOnceTheTargetIsReached) {
  // A folder named after the process id, emptied first, so that a value found in it can only come
  // from this run.
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("holeshot-pause-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(KeyValueStore::Current().Open(dir));
  menu->HudContainer();
  PlayerPrefsHook::SetInt("levelReached", 3);
  menu->PauseContainer();
  // A separate store object reads the folder afresh, so the 3 must have reached the disk; asking
  // the current store would also succeed with an unsaved value.
  KeyValueStore onDisk;
  ASSERT_TRUE(onDisk.Open(dir));
  EXPECT_EQ(onDisk.GetInt("levelReached", 0), 3) << "the pause saved the store";
  onDisk.Close();
  std::filesystem::remove_all(dir);

  menu->HudContainer();
  stats->currScore = 10;
  menu->PauseContainer();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen);
  GamePauseContainer* pause = GameMenu::gamePausedContainerObjStatic.get();
  EXPECT_FALSE(pause->CompleteButton->gameObject().activeSelf()) << "below the target";
  // Exactly the target is enough: the button appears at equality, not just above it.
  stats->currScore = rules->pointToLevelFinish;
  menu->PauseContainer();
  EXPECT_TRUE(pause->CompleteButton->gameObject().activeSelf());

  menu->MenuElementsPrepare();  // binds the four buttons
  pause->ContinueButton->Press();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  // The score is still at the target, so Complete is available again after the return to play.
  menu->PauseContainer();
  pause->CompleteButton->Press();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::LevelCompleteScreen);
}

TEST_F(PauseOptionsTest, ThePauseScreenGivesWayWhenTheGameBecomesActive) {
  menu->HudContainer();
  menu->PauseContainer();
  menu->gameActive = true;  // e.g. a tooltip closed under it
  // The menu notices the changed flag while a frame runs, so the screen is still the pause screen
  // until this step.
  Frames(1);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
  EXPECT_FALSE(Shown("PauseScreen"));
}

TEST_F(PauseOptionsTest, OptionsAreStoredAtOnceAndReadBackInTheNextScene) {
  menu->OptionsContainer();
  menu->SetVolumeValue(0.25f);
  menu->SetMusicValue(0.f);
  menu->TooltipChange(false);
  menu->setTimeAdsToggleVal(true);
  EXPECT_EQ(PlayerPrefsHook::GetFloat("SoundVolume", 1.f), 0.25f);
  EXPECT_EQ(PlayerPrefsHook::GetInt("Tooltips", 1), 0);
  EXPECT_TRUE(menu->MenuOptions.ToggleAllowTimeAds->isOn);

  // The new scene builds fresh widgets, so the slider and toggle values below must have come from
  // the store.
  Load();
  EXPECT_FALSE(menu->allow_toltips);
  EXPECT_TRUE(menu->allow_TimeAdsRetry);
  EXPECT_FLOAT_EQ(Obj("Sound")->GetComponent<Slider>()->value, 0.25f);
  EXPECT_FLOAT_EQ(Obj("Music")->GetComponent<Slider>()->value, 0.f);
  EXPECT_FALSE(Obj("Tooltips")->GetComponent<Toggle>()->isOn);
  menu->OptionsContainer();
  EXPECT_TRUE(menu->MenuOptions.ToggleAllowTimeAds->isOn);
}

TEST_F(PauseOptionsTest, TheSoundSwitchFlipsBetweenOffAndHalfAndIsOnAfterEveryLoad) {
  // This pointer belongs to the current scene and must not be used after the Load() further down.
  auto* picture = Obj("ButSound")->GetComponent<Image>();
  menu->ToggleSnd();
  EXPECT_EQ(menu->currentSndVolume, 0.f);
  EXPECT_EQ(picture->sprite, "off");
  menu->ToggleSnd();
  EXPECT_EQ(menu->currentSndVolume, 0.5f);
  EXPECT_EQ(picture->sprite, "on");
  menu->ToggleMusic();
  // The switch is not remembered: the music volume is back at one half in the new scene, unlike
  // the slider values set through the options.
  Load();
  EXPECT_EQ(menu->currentMusicVolume, 0.5f);
}

TEST_F(PauseOptionsTest, TheFarewellClosesTheApplicationAfterItsWait) {
  menu->Exit();
  EXPECT_TRUE(GameMenu::musicNotyfyContainerObj->activeSelf());
  // About 192 frames at 60 a second, still inside the farewell's wait, so no quit may have been
  // requested yet.
  Seconds(3.2f);
  EXPECT_FALSE(engine->quitRequested());
  GameObject* banner = Obj("Banner");
  // Steps frame by frame until the banner shows, because the quit is expected exactly one frame
  // later and a fixed number of seconds could miss that moment. The farewell container is tested
  // too, since it disappears when the screen is done.
  while (!engine->quitRequested() && GameMenu::musicNotyfyContainerObj) {
    Frames(1);
    if (!banner->activeSelf()) continue;
    Frames(1);  // the banner is up for one frame, then the application closes
    break;
  }
  EXPECT_TRUE(engine->quitRequested());
  Frames(1);
  EXPECT_FALSE(GameMenu::musicNotyfyContainerObj) << "the farewell screen is gone";
}

TEST_F(PauseOptionsTest, TheHudShowsScoreTimeAndPlanesFromTheLevel) {
  menu->HudContainer();
  Obj("OwnHud")->SetActive(true);
  stats->currScore = 25;
  Frames(1);
  EXPECT_EQ(menu->hudElements.PointsText->text, "25\n" + Localisation::Instance().Points);
  // The text is written again only when it would read otherwise: a new score of the same length shows.
  stats->currScore = 26;
  Frames(1);
  EXPECT_EQ(menu->hudElements.PointsText->text, "26\n" + Localisation::Instance().Points);
  stats->currScore = 100;
  Frames(1);
  EXPECT_EQ(menu->hudElements.PointsText->text, "100\n" + Localisation::Instance().Points);
  // Minutes and seconds are joined without padding: 90 is 1 minute 30, and 65 is 1 minute 5,
  // written "1:5".
  EXPECT_EQ(HudRefresh::TimeText(90.f), "1:30");
  EXPECT_EQ(HudRefresh::TimeText(65.f), "1:5");
  EXPECT_EQ(HudRefresh::TimeText(0.f), "0:0");
  auto* planes = GameObject::Create("Planes")->AddComponent<Text>();
  planes->gameObject().SetActive(false);
  // The counter shows the allowance minus the planes activated, 2 - 3 = -1, without stopping at
  // zero. The text starts hidden so that the call must also switch it on.
  rules->maxPlanePush = 2;
  PlaneObj::activationPlaneCount = 3;
  HudRefresh::PlaneCounter(planes);
  EXPECT_TRUE(planes->gameObject().activeSelf());
  EXPECT_EQ(planes->text, "-1X") << "more planes than allowed shows a negative count";
}

TEST_F(PauseOptionsTest, QuittingSavesTheStore) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("holeshot-quit-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(KeyValueStore::Current().Open(dir));
  PlayerPrefsHook::SetInt("levelReached", 2);
  // Sends the quit message without opening the pause screen, so the save seen below belongs to
  // quitting alone.
  engine->SendApplicationQuit();
  KeyValueStore onDisk;
  ASSERT_TRUE(onDisk.Open(dir));
  EXPECT_EQ(onDisk.GetInt("levelReached", 0), 2);
  onDisk.Close();
  std::filesystem::remove_all(dir);
}

}  // namespace
