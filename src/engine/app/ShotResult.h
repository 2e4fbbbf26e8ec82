#pragma once
#include <nlohmann/json.hpp>
#include <string>

/// What became of a shot, once its ball has ended: the score it left, whether it won or lost the
/// level, and whether a next shot can follow.
struct ShotResult {
  int score = 0;
  /// Points the shot itself brought.
  int gained = 0;
  bool won = false;
  bool lost = false;
  /// The ball ended within its time and the level goes on: a next shot may follow.
  bool ready = false;
  /// The shot changed the level's make-up: a collider came or went (a prop broken, a door opened).
  bool changed = false;
  /// Seconds of the level's time left after the shot.
  float timeLeft = 0.f;
  /// The state hash after the shot (before any playing out to the end).
  std::string hash;
  /// The shot was simulated at all (false: its process failed).
  bool valid = false;

  nlohmann::json ToJson() const {
    return {{"score", score},     {"gained", gained}, {"won", won},   {"lost", lost},  {"ready", ready},
            {"changed", changed}, {"left", timeLeft}, {"hash", hash}, {"valid", valid}};
  }
  static ShotResult FromJson(const nlohmann::json& j) {
    ShotResult r;
    r.score = j.value("score", 0);
    r.gained = j.value("gained", 0);
    r.won = j.value("won", false);
    r.lost = j.value("lost", false);
    r.ready = j.value("ready", false);
    r.changed = j.value("changed", false);
    r.timeLeft = j.value("left", 0.f);
    r.hash = j.value("hash", "");
    r.valid = j.value("valid", false);
    return r;
  }
};
