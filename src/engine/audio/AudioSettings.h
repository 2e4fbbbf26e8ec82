#pragma once
#include <filesystem>

/// How the audio module starts.
struct AudioSettings {
  /// Its sounds folder holds the definitions of the game's clips.
  std::filesystem::path contentDir;
  /// The game's data folder: rendered clips are kept in its sound-cache folder between runs
  /// ($HOLESHOT_SOUND_CACHE, when set, names another folder); empty: rendered in every run.
  std::filesystem::path dataDir;
  /// No sound device (the same calls run silently).
  bool headless = true;
  /// When set, what would be heard is written to this stereo WAV file instead of a device.
  std::filesystem::path captureFile;
};
