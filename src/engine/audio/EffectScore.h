#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/audio/SynthScore.h"

/// Reads a sound effect definition: a length and layers of patches playing a pitch (with a slide),
/// a list of notes, or a repeated hit.
class EffectScore final {
 public:
  /// Throws SynthError naming the JSON pointer of the fault.
  static SynthScore Parse(const nlohmann::json& def, const std::string& pointer);
};
