#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

/// Identifies one playing clip in the mixer; ids are never reused in a run, 0 is none.
using VoiceId = std::uint64_t;

/// One clip playing in the mixer, from a position, once or in a loop.
struct AudioVoice {
  VoiceId id = 0;
  std::shared_ptr<const AudioClip> clip;
  /// Position in frames of the clip.
  double position = 0.0;
  float volume = 1.f;
  bool loop = false;
  bool paused = false;
};
