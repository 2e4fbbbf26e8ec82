/*
 * Plays the role of an ad network with a local overlay. Load and a refused Show start routines on
 * the host that wait before calling the listener; a successful Show puts up a copy of the overlay
 * prefab, whose onFinished callback makes the report. A unit has to be loaded before it is shown,
 * and showing it uses the load up.
 */
#include "game/ads/LocalAdService.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneLoader.h"
#include "game/ads/AdOverlay.h"

LocalAdService::LocalAdService(Component& host, AdsSettings settings, std::filesystem::path contentDir)
    : host_(&host), settings_(std::move(settings)), contentDir_(std::move(contentDir)) {}

LocalAdService::~LocalAdService() {
  // The routines and the overlay's report refer to this service.
  for (std::uint64_t id : routines_) RoutineScheduler::Instance().Stop(id);
  if (AdOverlay* shown = overlay_.get()) {
    // Cleared before the destruction, so that the closing overlay cannot call into a service that
    // is gone.
    shown->onFinished = nullptr;
    if (!shown->gameObject().destroyed()) Object::Destroy(&shown->gameObject());
  }
}

AdOverlay* LocalAdService::overlay() const { return overlay_.get(); }

void LocalAdService::Run(Routine routine) {
  auto& scheduler = RoutineScheduler::Instance();
  // Finished routines are dropped here, which keeps the list from growing with each request.
  std::erase_if(routines_, [&scheduler](std::uint64_t id) { return !scheduler.IsRunning(id); });
  Component* host = host_.get();
  if (!host) return;
  RoutineHandle handle = host->StartRoutine(std::move(routine));
  if (handle) routines_.push_back(handle.id());
}

void LocalAdService::Load(const std::string& adUnitId) { Run(LoadAfterDelay(adUnitId)); }

// The id is taken by value because the routine outlives the call; a reference could dangle after
// the wait.
Routine LocalAdService::LoadAfterDelay(std::string adUnitId) {
  co_await RealSeconds(settings_.loadDelay);
  // Read after the wait, so a listener changed or removed meanwhile is respected.
  AdvertisingListener* to = listener();
  if (!settings_.available) {
    if (to) to->OnFailedToLoad(adUnitId, "NoFill", "Advertising is unavailable");
  } else if (settings_.failLoad) {
    if (to) to->OnFailedToLoad(adUnitId, "InternalError", "Loading is set to fail (failLoad)");
  } else {
    // Marked before the report, because a listener may call Show from inside OnLoaded, as
    // RewardedAds does.
    loaded_.insert(adUnitId);
    if (to) to->OnLoaded(adUnitId);
  }
}

void LocalAdService::Show(const std::string& adUnitId) {
  if (settings_.failShow) {
    Run(ReportShowFailure(adUnitId, "InternalError", "Showing is set to fail (failShow)"));
    return;
  }
  if (overlay_) {
    Run(ReportShowFailure(adUnitId, "AlreadyShowing", "Another advertisement is on screen"));
    return;
  }
  if (!loaded_.contains(adUnitId)) {
    Run(ReportShowFailure(adUnitId, "NotReady", "No advertisement is loaded for this ad unit"));
    return;
  }
  std::string error;
  AdOverlay* shown = OpenOverlay(error);
  if (!shown) {
    Run(ReportShowFailure(adUnitId, "InternalError", error));
    return;
  }
  // Used up only once an overlay exists; the refusals above leave the video loaded for another
  // try.
  loaded_.erase(adUnitId);
  shown->videoSeconds = settings_.videoSeconds;
  shown->onFinished = [this, adUnitId](bool watchedToEnd) { OnOverlayFinished(adUnitId, watchedToEnd); };
  overlay_ = shown;
}

Routine LocalAdService::ReportShowFailure(std::string adUnitId, std::string errorName, std::string message) {
  co_await NextFrame();
  if (AdvertisingListener* to = listener()) to->OnFailedToShow(adUnitId, errorName, message);
}

AdOverlay* LocalAdService::OpenOverlay(std::string& error) {
  // The prefab is built once and kept for copying. After a failed build it stays null, so the next
  // Show tries again.
  if (!template_) {
    std::vector<std::string> errors;
    SceneLoader loader(contentDir_);
    template_ = loader.BuildPrefabObject(kOverlayPrefab, errors);
    for (auto& e : errors) Log::Error(e);
    if (!template_) {
      error = "The advertisement overlay could not be made (prefab \"" + std::string(kOverlayPrefab) + "\")";
      return nullptr;
    }
  }
  if (!template_->GetComponent<AdOverlay>()) {
    error = "The prefab \"" + std::string(kOverlayPrefab) + "\" has no AdOverlay";
    return nullptr;
  }
  GameObject* copy = Object::Instantiate(*template_);
  return copy ? copy->GetComponent<AdOverlay>() : nullptr;
}

void LocalAdService::OnOverlayFinished(const std::string& adUnitId, bool watchedToEnd) {
  // Cleared before the report, so a Show from inside the listener is not refused as
  // AlreadyShowing.
  overlay_ = nullptr;
  if (AdvertisingListener* to = listener()) to->OnShowComplete(adUnitId, watchedToEnd);
}
