/*
 * Owns the scene's rewarded video and the service beneath it, and builds both on first need.
 * Start, the show and load calls and writes to the flags all go through Ads(), which creates them
 * once; reading a flag creates nothing. A different service must therefore be given before the
 * first of these.
 */
#include "game/ads/AdsModule.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/AdvertisingService.h"
#include "game/ads/LocalAdService.h"
#include "game/ads/RewardedAds.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(AdsModule);

AdsModule::AdsModule() = default;
AdsModule::~AdsModule() = default;

void AdsModule::Start() { Ads(); }

// Each step feeds the next: settings, then service, then video. Load errors are logged and
// creation goes on with the settings returned. A service given earlier is kept.
RewardedAds& AdsModule::Ads() {
  if (ads_) return *ads_;
  std::filesystem::path content = Engine::Current() ? Engine::Current()->contentDir() : std::filesystem::path();
  std::vector<std::string> errors;
  settings_ = AdsSettings::Load(content / kSettingsFile, errors);
  for (auto& e : errors) Log::Error(e);
  if (!service_) service_ = std::make_unique<LocalAdService>(*this, settings_, content);
  ads_ = std::make_unique<RewardedAds>(*service_, settings_.AdUnitId());
  return *ads_;
}

// The existing video was built on the current service, so a late one is refused and destroyed on
// return. Passing null earlier leaves the local service to be created.
void AdsModule::UseService(std::unique_ptr<AdvertisingService> service) {
  if (ads_) {
    Log::Warning(name() + ": the advertising service cannot change once the rewarded video exists");
    return;
  }
  service_ = std::move(service);
}

void AdsModule::ShowRewardVideo() {
  Ads().ShowAd();
  StartRoutine(RewardWatcher());
}

// Starts no watcher, so this call alone does not bring the HUD back.
void AdsModule::ShowAd() { Ads().ShowAd(); }
void AdsModule::LoadAd() { Ads().LoadAd(); }

Routine AdsModule::RewardWatcher() {
  while (ads_ && ads_->RewardProgress()) co_await NextFrame();
  // ads_ is tested again after each wait, since OnDestroy may have reset it while the routine was
  // suspended.
  if (!ads_ || !ads_->RewardStatus()) co_return;
  if (GameMenu* menu = GameMenu::instance()) {
    menu->CloaseAllContainers();
    menu->changeDisplayState(displayStates::hudScreen);
  }
}

void AdsModule::OnDestroy() {
  // The service's overlay and routines go while the world still exists; the video first, as it
  // listens to the service.
  ads_.reset();
  service_.reset();
}

// Reads false while there is no video.
bool AdsModule::Flag(bool RewardedAds::*flag) const { return ads_ && (*ads_).*flag; }

// Creates the video if needed, so a write before Start already loads the settings and fixes the
// service.
void AdsModule::SetFlag(bool RewardedAds::*flag, bool value) { Ads().*flag = value; }

void AdsModule::Reflect(Reflector& r) {
  Component::Reflect(r);
  // The flags live in RewardedAds, which may not exist yet, so they are exposed through accessors
  // instead of as fields.
  r.Property<bool>(
      "reward_loaded", [this] { return Flag(&RewardedAds::reward_loaded); },
      [this](bool v) { SetFlag(&RewardedAds::reward_loaded, v); });
  r.Property<bool>(
      "need_showed", [this] { return Flag(&RewardedAds::need_showed); },
      [this](bool v) { SetFlag(&RewardedAds::need_showed, v); });
  r.Property<bool>(
      "reward_progress", [this] { return Flag(&RewardedAds::reward_progress); },
      [this](bool v) { SetFlag(&RewardedAds::reward_progress, v); });
  r.Property<bool>(
      "reward_status", [this] { return Flag(&RewardedAds::reward_status); },
      [this](bool v) { SetFlag(&RewardedAds::reward_status, v); });
}

void AdsModule::Describe(ClassBuilder& t) {
  t.Method("ShowRewardVideo", &AdsModule::ShowRewardVideo)
      .Method("ShowAd", &AdsModule::ShowAd)
      .Method("LoadAd", &AdsModule::LoadAd)
      .Summary("The scene's rewarded video on continue: created at Start from settings/ads.json.");
}
