#pragma once
#include <string>

#include "game/ads/AdvertisingListener.h"

/// A source of rewarded videos: loads one for an ad unit and shows it, reporting each outcome to
/// its listener later, on the main thread.
class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;

  /// Starts loading a video; OnLoaded or OnFailedToLoad follows.
  virtual void Load(const std::string& adUnitId) = 0;
  /// Shows the loaded video; OnShowComplete or OnFailedToShow follows.
  virtual void Show(const std::string& adUnitId) = 0;

  /// Where the outcomes go; null drops them.
  void SetListener(AdvertisingListener* listener) { listener_ = listener; }
  AdvertisingListener* listener() const { return listener_; }

 private:
  AdvertisingListener* listener_ = nullptr;
};
