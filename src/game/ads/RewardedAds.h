#pragma once
#include <string>

#include "game/ads/AdvertisingListener.h"

class AdvertisingService;

/// The rewarded video of one ad unit: loads it on first request, shows it once loaded, and keeps
/// whether a video is on screen and whether the last one was watched to the end.
class RewardedAds final : public AdvertisingListener {
 public:
  /// Listens to the service until destroyed; the service must outlive it.
  RewardedAds(AdvertisingService& service, std::string adUnitId);
  ~RewardedAds() override;
  RewardedAds(const RewardedAds&) = delete;
  RewardedAds& operator=(const RewardedAds&) = delete;

  /// A video is loaded and can be shown.
  bool reward_loaded = false;
  /// Show the video as soon as it has loaded.
  bool need_showed = false;
  /// A video is being shown.
  bool reward_progress = false;
  /// The last video was watched to the end.
  bool reward_status = false;

  bool RewardProgress() const { return reward_progress; }
  bool RewardStatus() const { return reward_status; }
  const std::string& adUnitId() const { return adUnitId_; }

  /// Shows the loaded video, or loads one and shows it when it arrives.
  void ShowAd();
  /// Asks the service for a video.
  void LoadAd();

  void OnLoaded(const std::string& adUnitId) override;
  void OnFailedToLoad(const std::string& adUnitId, const std::string& errorName, const std::string& message) override;
  void OnFailedToShow(const std::string& adUnitId, const std::string& errorName, const std::string& message) override;
  void OnShowComplete(const std::string& adUnitId, bool watchedToEnd) override;

 private:
  AdvertisingService& service_;
  std::string adUnitId_;
};
