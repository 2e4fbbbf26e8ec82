/*
 * Drives RewardedAds by hand against a fake service that writes down the calls it gets as text,
 * such as "Load unit-7". A test asks for an ad, plays the service's part by calling the callbacks
 * itself, and then compares flags, calls and log lines. Take() and TakeRecent() empty what they
 * return, so a later check sees just what came after the earlier one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/ads/FakeAdService.h"
#include "game/ads/RewardedAds.h"

namespace {

using Lines = std::vector<std::string>;
const std::string kUnit = "unit-7";

class RewardedAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // The log is shared by the whole process, so lines left by an earlier test are dropped before
    // the first comparison.
    Log::TakeRecent();
  }
  /// A video loaded and on screen, with the calls and log lines that led there taken.
  void StartShowing() {
    // Setting the flag by hand skips the load, so ShowAd() goes straight to showing.
    ads.reward_loaded = true;
    ads.ShowAd();
    service.Take();
    Log::TakeRecent();
  }

  // Declared before ads, because members are built in order and destroyed in reverse: the service
  // has to outlive the RewardedAds that stops listening to it.
  FakeAdService service;
  RewardedAds ads{service, kUnit};
};

TEST_F(RewardedAdsTest, FirstRequestLoadsThenShowsWhenLoaded) {
  ads.ShowAd();
  EXPECT_TRUE(ads.need_showed);
  EXPECT_FALSE(ads.RewardProgress());
  EXPECT_EQ(service.Take(), Lines{"Load unit-7"});
  EXPECT_EQ(Log::TakeRecent(), Lines{"Loading Ad: unit-7"});

  ads.OnLoaded(kUnit);
  EXPECT_EQ(Log::TakeRecent(), Lines{"Ad Loaded: unit-7"});
  EXPECT_TRUE(ads.reward_loaded);
  EXPECT_FALSE(ads.need_showed);
  EXPECT_EQ(service.Take(), Lines{"Show unit-7"});
  EXPECT_TRUE(ads.RewardProgress());
  EXPECT_FALSE(ads.RewardStatus());
}

TEST_F(RewardedAdsTest, LoadedWithoutARequestOnlyKeepsTheVideo) {
  ads.LoadAd();
  service.Take();
  ads.OnLoaded(kUnit);
  EXPECT_TRUE(ads.reward_loaded);
  EXPECT_TRUE(service.Take().empty());
  EXPECT_FALSE(ads.RewardProgress());
}

TEST_F(RewardedAdsTest, ShowingClearsTheLastVideosStatus) {
  ads.reward_status = true;
  StartShowing();
  EXPECT_TRUE(ads.RewardProgress());
  EXPECT_FALSE(ads.RewardStatus());
}

TEST_F(RewardedAdsTest, ShowFinished) {
  struct Case {
    const char* what;
    std::string unit;
    bool watched;
    bool status;
    Lines calls;
  };
  // RewardProgress() ends in all three rows, but the reward and the next load need both the own
  // unit and a video watched to the end.
  const Case cases[] = {
      {"watched to the end: rewarded, and the next video loads", kUnit, true, true, {"Load unit-7"}},
      {"closed early: no reward, nothing loads", kUnit, false, false, {}},
      {"another ad unit's video: no reward", "other", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ads.reward_status = false;
    StartShowing();
    ads.OnShowComplete(c.unit, c.watched);
    EXPECT_EQ(ads.RewardStatus(), c.status);
    EXPECT_FALSE(ads.RewardProgress());
    EXPECT_EQ(service.Take(), c.calls);
    EXPECT_EQ(Log::TakeRecent(), c.calls.empty() ? Lines{} : Lines{"Loading Ad: unit-7"});
  }
}

TEST_F(RewardedAdsTest, AVideoIsShownOnlyOnce) {
  // The service has no video left after showing one, so the next request loads a fresh one first.
  StartShowing();
  ads.OnShowComplete(kUnit, false);
  EXPECT_FALSE(ads.reward_loaded);
  ads.ShowAd();
  EXPECT_EQ(service.Take(), Lines{"Load unit-7"});
  EXPECT_TRUE(ads.need_showed);
}

TEST_F(RewardedAdsTest, FailedToShowKeepsTheVideoInProgress) {
  StartShowing();
  ads.OnFailedToShow(kUnit, "NotReady", "gone");
  EXPECT_EQ(Log::TakeRecent(), Lines{"Error showing Ad Unit unit-7: NotReady - gone"});
  EXPECT_TRUE(ads.RewardProgress());
  EXPECT_TRUE(ads.reward_loaded);
  EXPECT_TRUE(service.Take().empty());
}

TEST_F(RewardedAdsTest, FailedToLoadForgetsTheVideo) {
  ads.reward_loaded = true;
  ads.OnFailedToLoad(kUnit, "NoFill", "Advertising is unavailable");
  EXPECT_EQ(Log::TakeRecent(), Lines{"Error loading Ad Unit unit-7: NoFill - Advertising is unavailable"});
  EXPECT_FALSE(ads.reward_loaded);
  EXPECT_FALSE(ads.RewardProgress());
  EXPECT_TRUE(service.Take().empty());
}

TEST_F(RewardedAdsTest, ARequestOutlivesAFailedLoad) {
  ads.ShowAd();
  ads.OnFailedToLoad(kUnit, "NoFill", "Advertising is unavailable");
  // need_showed survives the failure, so the later OnLoaded() shows the video without a second
  // ShowAd().
  EXPECT_TRUE(ads.need_showed);
  service.Take();
  ads.OnLoaded(kUnit);
  EXPECT_EQ(service.Take(), Lines{"Show unit-7"});
}

TEST_F(RewardedAdsTest, StopsListeningWhenDestroyed) {
  // A separate service, since the fixture's own one already has ads as its listener.
  FakeAdService own;
  {
    RewardedAds scoped(own, kUnit);
    EXPECT_EQ(own.listener(), &scoped);
  }
  EXPECT_EQ(own.listener(), nullptr);
}

}  // namespace
