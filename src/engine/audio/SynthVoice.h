#pragma once
#include <vector>

#include "engine/audio/SynthNote.h"
#include "engine/audio/SynthPatch.h"

/// Renders single notes of a patch.
class SynthVoice final {
 public:
  /// Adds the note, from its start for its length plus the release, into mono out at sampleRate;
  /// whatever falls beyond the end of out is dropped.
  static void Render(const SynthPatch& patch, const SynthNote& note, std::vector<float>& out, int sampleRate);
  /// Seconds the note sounds: its length plus the release.
  static float Duration(const SynthPatch& patch, const SynthNote& note);
  /// One period of a sine, phase in cycles (any value).
  static float Sine(double phase);
};
