#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/ads/AdsSettings.h"

class AdvertisingService;
class RewardedAds;

/// The scene's advertising: on Start it reads settings/ads.json and creates the rewarded video of
/// the platform's ad unit on the configured service (the game's local one unless another was
/// given). Reached through the level driver's `adsModule`.
class AdsModule final : public Component {
 public:
  /// The settings file, under the content folder.
  static constexpr const char* kSettingsFile = "settings/ads.json";

  AdsModule();
  ~AdsModule() override;

  /// Requests the rewarded video and watches it: once a video that was on screen is gone, having
  /// been watched to the end, the menu returns to the HUD screen. Play does not wait for it.
  void ShowRewardVideo();
  /// The service to use instead of the local one; takes effect when the rewarded video is created
  /// (Start), so give it before.
  void UseService(std::unique_ptr<AdvertisingService> service);

  /// The rewarded video; null before Start.
  RewardedAds* rewardedAds() const { return ads_.get(); }
  AdvertisingService* service() const { return service_.get(); }
  const AdsSettings& settings() const { return settings_; }

  void Start() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  /// The rewarded video, created on first need.
  RewardedAds& Ads();
  void ShowAd();
  void LoadAd();
  Routine RewardWatcher();
  bool Flag(bool RewardedAds::*flag) const;
  void SetFlag(bool RewardedAds::*flag, bool value);

  AdsSettings settings_;
  std::unique_ptr<AdvertisingService> service_;
  std::unique_ptr<RewardedAds> ads_;
};
