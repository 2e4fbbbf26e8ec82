#pragma once
#include <string>
#include <vector>

#include "engine/audio/SynthNote.h"
#include "engine/audio/SynthPatch.h"

/// The notes one patch plays in a clip.
struct SynthPart {
  SynthPatch patch;
  std::vector<SynthNote> notes;
};

/// Everything needed to render one clip: its parts, its length and how it ends.
struct SynthScore {
  /// Seconds of a looping effect's end that are cross-faded into its start.
  static constexpr double kLoopFade = 0.05;

  std::string name;
  /// Seconds; the rendered clip has exactly this many frames.
  double length = 1.0;
  /// A loop is made seamless: music folds its ringing tail onto its start, effects cross-fade.
  bool loop = false;
  bool music = false;
  /// The loudest sample of the finished clip, 0..1.
  float peak = 0.7f;
  std::vector<SynthPart> parts;
};
