#pragma once
#include <string>

/// What crystals and bumpers do with the level when they pay: the score and the sound. A missing
/// level driver or sound collection skips that step.
struct PointsAward final {
  /// `addScore(points)` on the level driver's statistics.
  static void AddScore(int points);
  /// Plays the effect of that key once.
  static void Play(const std::string& snd);
};
