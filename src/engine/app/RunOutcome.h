#pragma once
#include <nlohmann/json.hpp>

class Engine;

/// The one line a played run ends with: the scene, the level's result and how it came, the
/// score, the time left, the frames played and the state hash.
class RunOutcome final {
 public:
  static nlohmann::ordered_json Of(Engine& engine, int frames);
};
