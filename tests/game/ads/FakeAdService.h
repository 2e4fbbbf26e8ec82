#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdvertisingService.h"

/// An advertising service that only records what it is asked; the test plays the service's part by
/// calling the listener.
class FakeAdService final : public AdvertisingService {
 public:
  std::vector<std::string> calls;  // "Load id" / "Show id"

  void Load(const std::string& adUnitId) override { calls.push_back("Load " + adUnitId); }
  void Show(const std::string& adUnitId) override { calls.push_back("Show " + adUnitId); }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

/// Records a service's reports as "Loaded id", "FailedToLoad id Name: message",
/// "FailedToShow id Name: message" and "Complete id true/false".
class RecordingListener final : public AdvertisingListener {
 public:
  std::vector<std::string> reports;

  void OnLoaded(const std::string& id) override { reports.push_back("Loaded " + id); }
  void OnFailedToLoad(const std::string& id, const std::string& name, const std::string& message) override {
    reports.push_back("FailedToLoad " + id + " " + name + ": " + message);
  }
  void OnFailedToShow(const std::string& id, const std::string& name, const std::string& message) override {
    reports.push_back("FailedToShow " + id + " " + name + ": " + message);
  }
  void OnShowComplete(const std::string& id, bool watchedToEnd) override {
    reports.push_back("Complete " + id + (watchedToEnd ? " true" : " false"));
  }
  std::vector<std::string> Take() { return std::exchange(reports, {}); }
};
