#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Shot.h"

/// What the shot solver found for one level, and what the search showed of its difficulty.
struct SolveResult {
  /// The level as it was asked for (a build index or a scene) and its scene's name.
  std::string level;
  std::string scene;
  bool solved = false;
  /// The best winning sequence, its score and the time it leaves.
  std::vector<Shot> shots;
  int score = 0;
  float timeLeft = 0.f;
  /// The coarse grid of first shots: how many there were, scored at all, and won the level.
  int firstShots = 0;
  int firstScoring = 0;
  int firstWinning = 0;
  /// Shots simulated, and the wall-clock seconds the search took.
  int simulated = 0;
  double seconds = 0.0;
  /// Labels of the hints the winning sequence used.
  std::vector<std::string> hints;
  /// Why the level stays unsolved.
  std::string note;
  /// The winning sequence as a replay file's text.
  std::string replay;

  nlohmann::json ToJson() const;
  static SolveResult FromJson(const nlohmann::json& j);
};
