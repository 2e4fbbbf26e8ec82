#pragma once
#include <cstdint>

/// One note for a patch: when, how long the key is held, and its pitch (with an optional slide).
struct SynthNote {
  /// Seconds from the start of the clip.
  double start = 0.0;
  /// Seconds the note is held before its release.
  float length = 0.1f;
  /// Pitch in Hz at the start.
  float freq = 440.f;
  /// Pitch in Hz at the end of the slide (0: no slide).
  float freqTo = 0.f;
  /// Seconds the slide takes (0: the note's length).
  float slideTime = 0.f;
  float gain = 1.f;
  /// Seeds the noise of the note, so that every render is the same.
  std::uint32_t seed = 1;
};
