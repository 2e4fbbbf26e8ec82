/*
 * Carries one ad unit from request to reward by listening to the service. A ShowAd with nothing
 * loaded sets need_showed and loads; OnLoaded then calls ShowAd again, which clears the flag and
 * shows the video. OnShowComplete settles the reward.
 */
#include "game/ads/RewardedAds.h"

#include "engine/core/Log.h"
#include "game/ads/AdvertisingService.h"

RewardedAds::RewardedAds(AdvertisingService& service, std::string adUnitId)
    : service_(service), adUnitId_(std::move(adUnitId)) {
  service_.SetListener(this);
}

RewardedAds::~RewardedAds() {
  // Another listener may have taken over since; that one must stay.
  if (service_.listener() == this) service_.SetListener(nullptr);
}

void RewardedAds::ShowAd() {
  need_showed = false;
  if (!reward_loaded) {
    need_showed = true;
    LoadAd();
    return;
  }
  service_.Show(adUnitId_);
  reward_progress = true;
  reward_status = false;
}

void RewardedAds::LoadAd() {
  Log::Info("Loading Ad: " + adUnitId_);
  service_.Load(adUnitId_);
}

void RewardedAds::OnLoaded(const std::string& adUnitId) {
  Log::Info("Ad Loaded: " + adUnitId);
  reward_loaded = true;
  if (need_showed) ShowAd();
}

void RewardedAds::OnFailedToLoad(const std::string& adUnitId, const std::string& errorName,
                                 const std::string& message) {
  Log::Info("Error loading Ad Unit " + adUnitId + ": " + errorName + " - " + message);
  reward_loaded = false;
}

void RewardedAds::OnFailedToShow(const std::string& adUnitId, const std::string& errorName,
                                 const std::string& message) {
  Log::Info("Error showing Ad Unit " + adUnitId + ": " + errorName + " - " + message);
}

void RewardedAds::OnShowComplete(const std::string& adUnitId, bool watchedToEnd) {
  reward_status = false;
  // A shown video is used up, watched or not: the next request has to load a fresh one rather than
  // ask the service to show one it no longer has.
  if (adUnitId == adUnitId_) reward_loaded = false;
  if (adUnitId == adUnitId_ && watchedToEnd) {
    reward_status = true;
    // The next video is fetched right away. ShowAd has cleared need_showed, so it waits for the
    // next request instead of showing itself.
    LoadAd();
  }
  reward_progress = false;
}
