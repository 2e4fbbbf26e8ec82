#pragma once
#include <nlohmann/json.hpp>

/// One shot the solver makes: aim and pull, and the hint variant it comes with.
struct Shot {
  /// Degrees from the straight launch, counter-clockwise.
  float angle = 0.f;
  /// Fraction of the longest pull, 0.1 to 1.
  float pull = 1.f;
  /// The hint variant (ShotDriver::variants()), -1 for none.
  int variant = -1;

  nlohmann::json ToJson() const { return {angle, pull, variant}; }
  static Shot FromJson(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<int>()};
  }
  bool operator==(const Shot&) const = default;
};
