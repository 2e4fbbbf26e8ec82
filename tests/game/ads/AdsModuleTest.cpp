/*
 * Checks how the advertising module, its reward state and the game menu react to what an ad
 * service reports. In the fixture tests a fake service records the requests, the test plays the
 * service by calling the RewardedAds listener methods, and a few frames then let the module's
 * watcher act on the menu. The remaining tests build their own engine or module to cover missing
 * settings, a module without a game object, and shutdown with a video on screen.
 */
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsModule.h"
#include "game/ads/FakeAdService.h"
#include "game/ads/RewardedAds.h"
#include "game/level/GameManager.h"
#include "game/menus/GameMenu.h"
#include "support/EngineFixture.h"

namespace {

using Lines = std::vector<std::string>;

/// A scene with the level driver, its menu and the advertising module on a fake service. The menu
/// starts on the pause screen, where a video taking over the screen leaves the game.
class AdsModuleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    manager = GameObject::Create("Manager")->AddComponent<GameManager>();
    menu = GameObject::Create("Menu")->AddComponent<GameMenu>();
    ads = GameObject::Create("Ads")->AddComponent<AdsModule>();
    manager->menuGroup = menu;
    manager->adsModule = ads;
    auto owned = std::make_unique<FakeAdService>();
    // Taken before the move, because the module owns the service from the next line on.
    service = owned.get();
    ads->UseService(std::move(owned));
    Frames(1);
    menu->changeDisplayState(displayStates::GamePausedScreen);
    unit = ads->rewardedAds()->adUnitId();
    // Drops the requests made during set-up, so each test sees just its own.
    service->Take();
  }
  RewardedAds& video() { return *ads->rewardedAds(); }
  /// The continue was accepted with a video loaded: it is on screen now.
  void ShowLoaded() {
    // Without this report ShowRewardVideo would ask for a load instead of a show, as
    // AVideoThatArrivesLaterChangesNothing relies on.
    video().OnLoaded(unit);
    ads->ShowRewardVideo();
    // A failed ASSERT leaves just this helper, and the calling test goes on. Taking the calls also
    // empties the record for the checks that follow.
    ASSERT_EQ(service->Take(), Lines{"Show " + unit});
  }

  GameManager* manager = nullptr;
  GameMenu* menu = nullptr;
  AdsModule* ads = nullptr;
  // Not owned: it points into the module and is valid while the module keeps that service.
  FakeAdService* service = nullptr;
  std::string unit;
};

TEST_F(AdsModuleTest, BackToTheHudOnlyWhenWatchedToTheEnd) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched to the end" : "closed early");
    // The watched pass ends on the HUD, so the second pass has to go back to the pause screen
    // first.
    menu->changeDisplayState(displayStates::GamePausedScreen);
    ShowLoaded();
    Frames(5);
    EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen) << "waits while the video is on screen";
    video().OnShowComplete(unit, watched);
    // The report alone does not move the menu; the watcher notices it in the next frame.
    Frames(1);
    EXPECT_EQ(menu->CurrentMenuState, watched ? displayStates::hudScreen : displayStates::GamePausedScreen);
    EXPECT_EQ(menu->gameActive, watched);
    EXPECT_EQ(service->Take(), watched ? Lines{"Load " + unit} : Lines{}) << "the next video loads after a reward";
  }
}

TEST_F(AdsModuleTest, AfterAFailedShowTheWatcherWaitsForALaterVideo) {
  ShowLoaded();
  video().OnFailedToShow(unit, "NotReady", "gone");
  Frames(120);
  // A failed show leaves the progress flag set, and that keeps the watcher waiting through the 120
  // frames.
  EXPECT_TRUE(video().RewardProgress());
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen);
  // No second ShowRewardVideo is needed: the watcher from the first one is still there to take
  // this reward.
  video().OnShowComplete(unit, true);
  Frames(1);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
}

TEST_F(AdsModuleTest, AVideoThatArrivesLaterChangesNothing) {
  ads->ShowRewardVideo();
  EXPECT_EQ(service->Take(), Lines{"Load " + unit});
  // Gives the watcher time to end before the video arrives; it found nothing loaded when the
  // request was made.
  Frames(2);
  video().OnLoaded(unit);
  EXPECT_EQ(service->Take(), Lines{"Show " + unit}) << "still shown once loaded";
  video().OnShowComplete(unit, true);
  Frames(3);
  // The reward itself is recorded, but no watcher is left to carry it to the menu.
  EXPECT_TRUE(video().RewardStatus());
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen) << "its watcher had already ended";
}

TEST_F(AdsModuleTest, WithoutAMenuTheWatcherOnlyEnds) {
  // Clears just the manager's link; the test's own pointer still reaches the menu for the final
  // check.
  manager->menuGroup = nullptr;
  ShowLoaded();
  video().OnShowComplete(unit, true);
  Frames(2);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen);
}

TEST_F(AdsModuleTest, ReachableByTheScenarioRunner) {
  const TypeInfo* info = TypeRegistry::Instance().Find("AdsModule");
  ASSERT_NE(info, nullptr);
  for (const char* method : {"ShowRewardVideo", "ShowAd", "LoadAd"}) {
    bool found = false;
    for (auto& m : info->methods) found = found || m.name == method;
    EXPECT_TRUE(found) << method;
  }
  // The methods above serve the runner's "call" command, while the reflected fields serve its
  // "get" command.
  FieldCollector fields;
  ads->Reflect(fields);
  for (const char* name : {"reward_loaded", "need_showed", "reward_progress", "reward_status"})
    EXPECT_NE(fields.Find(name), nullptr) << name;
  FieldCollector driver;
  manager->Reflect(driver);
  EXPECT_NE(driver.Find("adsModule"), nullptr);
}

TEST(AdsModuleSettingsTest, AMissingSettingsFileIsNamedAndTheDefaultsServe) {
  Log::SetEchoToStderr(false);
  Engine engine(HOLESHOT_TEST_FIXTURES);  // has no settings/ads.json
  // Drops what building the engine logged, so the comparison at the end can demand exactly one
  // line.
  Log::TakeRecent();
  AdsModule* ads = GameObject::Create("Ads")->AddComponent<AdsModule>();
  ads->UseService(std::make_unique<FakeAdService>());
  engine.Frame(1.f / 60.f);
  ASSERT_NE(ads->rewardedAds(), nullptr);
  EXPECT_EQ(ads->rewardedAds()->adUnitId(), AdsSettings::kDefaultAdUnitId);
  const std::string expected = (std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "settings/ads.json").string() +
                               ": cannot open the file; the default advertising settings are used";
  EXPECT_EQ(Log::TakeRecent(), Lines{"error: " + expected});
}

TEST(AdsModuleSettingsTest, DetachedModuleIsSafe) {
  AdsModule detached;
  FieldCollector fields;
  detached.Reflect(fields);
  // Starts as true so that a getter which writes nothing fails the check below.
  bool value = true;
  fields.Find("reward_progress")->get(&value);
  EXPECT_FALSE(value);
  EXPECT_EQ(detached.rewardedAds(), nullptr);
}

TEST(AdsModuleLocalTest, TheVideoOnScreenGoesWithItsScene) {
  for (bool unloadFirst : {true, false}) {
    SCOPED_TRACE(unloadFirst ? "scene unloaded, then shutdown" : "shutdown");
    Log::SetEchoToStderr(false);
    auto engine = std::make_unique<Engine>(HOLESHOT_CONTENT_DIR);
    AppOptions options;
    options.headless = true;
    options.contentDir = HOLESHOT_CONTENT_DIR;
    Platform::Install(*engine, options);
    AdsModule* ads = GameObject::Create("Ads")->AddComponent<AdsModule>();
    engine->Frame(1.f / 60.f);
    ads->ShowRewardVideo();
    // One second of frames: nothing was loaded beforehand, so the load delay has to pass before
    // the overlay appears.
    for (int i = 0; i < 60; ++i) engine->Frame(1.f / 60.f);
    ASSERT_EQ(Object::FindObjectsOfType<AdOverlay>().size(), 1u) << "loaded and on screen";
    if (unloadFirst) {
      engine->UnloadAll(false);
      // 400 frames are about 6.7 seconds, time for leftovers of the unloaded video to show
      // themselves.
      for (int i = 0; i < 400; ++i) engine->Frame(1.f / 60.f);
      EXPECT_TRUE(Object::FindObjectsOfType<AdOverlay>().empty());
    }
    // In the second pass the overlay is still on screen here. There is nothing to compare; the
    // test fails if tearing down in this order crashes.
    engine.reset();
  }
}

}  // namespace
