#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthScore.h"

/// Renders sound definitions (effects and music, see docs/audio.md) into mono clips at
/// AudioClip::kSampleRate, exactly as long as stated and never louder than their peak.
class Synthesizer final {
 public:
  /// Bumped whenever rendering changes, so that clips cached on disk are rendered again.
  static constexpr int kVersion = 1;

  /// Reads and renders one definition; throws SynthError naming the JSON pointer of a fault.
  static std::shared_ptr<AudioClip> Render(const nlohmann::json& definition, const std::string& pointer);
  /// Reads a definition without rendering it (an effect, or music when it has "music").
  static SynthScore Read(const nlohmann::json& definition, const std::string& pointer);
  static std::shared_ptr<AudioClip> Render(const SynthScore& score);

 private:
  static void Finish(const SynthScore& score, std::vector<float>& buffer, std::size_t frames);
};
