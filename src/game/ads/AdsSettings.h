#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

/// The advertising settings file (content/settings/ads.json): the rewarded ad unit per platform,
/// how the game's own local service behaves, and switches that make it fail on purpose.
struct AdsSettings {
  /// Used when the file gives no ad unit for this platform and no "default" one.
  static constexpr const char* kDefaultAdUnitId = "holeshot-local-rewarded";

  /// Ad unit ids by platform name ("linux", "windows", "macos", "android", "ios", "default").
  std::map<std::string, std::string> adUnitIds;
  /// Length of the local video, seconds of real time.
  float videoSeconds = 5.f;
  /// How long the local service takes to load a video, seconds of real time.
  float loadDelay = 0.5f;
  /// False: every load fails with "NoFill", as without network.
  bool available = true;
  /// Every load fails.
  bool failLoad = false;
  /// Every show fails (and reports nothing else).
  bool failShow = false;

  /// The ad unit of this platform, else the "default" one, else kDefaultAdUnitId.
  std::string AdUnitId() const { return AdUnitIdFor(PlatformName()); }
  std::string AdUnitIdFor(const std::string& platform) const;
  /// The name this build's platform has in the file.
  static std::string PlatformName();

  /// Reads the file. A missing or unreadable file, or a broken entry, adds an error naming the file
  /// (and the entry's JSON pointer) and keeps the default for what could not be read.
  static AdsSettings Load(const std::filesystem::path& file, std::vector<std::string>& errors);
};
