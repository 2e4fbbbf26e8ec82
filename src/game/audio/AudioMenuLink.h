#pragma once
#include <functional>

/// What the sound collection reads from the game's menu: its sound and music switches (0 means
/// switched off: no new effect, no new music) and whether the game is active. By default they are
/// the running GameMenu's (on and active without one); tests replace them.
class AudioMenuLink final {
 public:
  /// The menu's sound switch, 0 (off) or above.
  static std::function<float()> currentSndVolume;
  /// The menu's music switch, 0 (off) or above.
  static std::function<float()> currentMusicVolume;
  /// False while the game is paused or on a menu screen.
  static std::function<bool()> gameActive;

  /// Back to the defaults.
  static void Reset();
};
