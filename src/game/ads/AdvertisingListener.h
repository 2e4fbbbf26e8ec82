#pragma once
#include <string>

/// Receives what an advertising service reports about its videos. Calls arrive on the main thread,
/// from the service's own frame work, never from inside its Load or Show.
class AdvertisingListener {
 public:
  virtual ~AdvertisingListener() = default;

  /// A video of the ad unit is ready to be shown.
  virtual void OnLoaded(const std::string& adUnitId) = 0;
  /// No video could be loaded; errorName is the service's short name of the cause.
  virtual void OnFailedToLoad(const std::string& adUnitId, const std::string& errorName,
                              const std::string& message) = 0;
  /// The video could not be shown.
  virtual void OnFailedToShow(const std::string& adUnitId, const std::string& errorName,
                              const std::string& message) = 0;
  /// The video has gone from the screen; watchedToEnd says whether the player saw all of it.
  virtual void OnShowComplete(const std::string& adUnitId, bool watchedToEnd) = 0;
};
