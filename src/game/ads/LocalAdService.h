#pragma once
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/AdvertisingService.h"

class AdOverlay;
class Component;
class GameObject;

/// The game's own advertising service: its one video is a house advertisement for the game, shown
/// as a full-screen overlay (prefabs/ad_overlay.json). Loading takes a short real-time delay. The
/// settings' test switches make loads or shows fail. Outcomes are reported from routines of the host
/// component, never from inside Load or Show.
class LocalAdService final : public AdvertisingService {
 public:
  /// The prefab shown as the video.
  static constexpr const char* kOverlayPrefab = "ad_overlay";

  /// host runs the service's routines; contentDir holds prefabs/ad_overlay.json.
  LocalAdService(Component& host, AdsSettings settings, std::filesystem::path contentDir);
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  void Load(const std::string& adUnitId) override;
  void Show(const std::string& adUnitId) override;

  /// The overlay on screen; null when no video is showing.
  AdOverlay* overlay() const;
  /// A video of the ad unit is loaded and not yet shown.
  bool IsLoaded(const std::string& adUnitId) const { return loaded_.contains(adUnitId); }
  const AdsSettings& settings() const { return settings_; }

 private:
  Routine LoadAfterDelay(std::string adUnitId);
  Routine ReportShowFailure(std::string adUnitId, std::string errorName, std::string message);
  void Run(Routine routine);
  /// The overlay on screen, or null with the reason.
  AdOverlay* OpenOverlay(std::string& error);
  void OnOverlayFinished(const std::string& adUnitId, bool watchedToEnd);

  Ref<Component> host_;
  AdsSettings settings_;
  std::filesystem::path contentDir_;
  std::unique_ptr<GameObject> template_;
  std::set<std::string> loaded_;
  Ref<AdOverlay> overlay_;
  std::vector<std::uint64_t> routines_;
};
