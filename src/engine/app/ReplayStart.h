#pragma once
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Replay.h"

/// Where a run starts, as far as the replay keeps it: the game's version, its content, the seed,
/// the desktop's locale, the drawing area and the saved values.
class ReplayStart final {
 public:
  /// The header of a run about to start with these options (the store already open).
  static Replay Capture(const AppOptions& options);
  /// Puts the process where the replay's run started: its locale, its seed and its saved values,
  /// held in memory only so that playing never changes the player's progress.
  static void Apply(const Replay& replay);
  /// The locale that decides the language of messages: LC_ALL, else LC_MESSAGES, else LANG.
  static std::string Locale();
  /// The version of this build ("0.1").
  static std::string GameVersion();
};
