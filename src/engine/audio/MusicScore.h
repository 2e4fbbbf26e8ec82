#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/audio/SynthScore.h"

/// Reads a music definition: a tempo, instruments, note patterns written as text and tracks that
/// play the patterns one after another; the piece loops after its bars.
class MusicScore final {
 public:
  /// Throws SynthError naming the JSON pointer of the fault.
  static SynthScore Parse(const nlohmann::json& def, const std::string& pointer);
};
