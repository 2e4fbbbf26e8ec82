/*
 * Carries a shot's result as a JSON object with named keys, the form in which the solver's trials
 * hand it back.
 */
#include "engine/app/ShotResult.h"

#include <nlohmann/json.hpp>

nlohmann::json ShotResult::ToJson() const {
  return {{"score", score},     {"gained", gained}, {"won", won},   {"lost", lost},  {"ready", ready},
          {"changed", changed}, {"left", timeLeft}, {"hash", hash}, {"valid", valid}};
}

ShotResult ShotResult::FromJson(const nlohmann::json& j) {
  ShotResult r;
  // A missing key takes its default, so an empty object reads as an invalid result.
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
