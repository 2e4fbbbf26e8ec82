#pragma once
#include <functional>

/// What the sound collection reads from the game's menu: the chosen volumes (0 means switched
/// off) and whether the game is active. By default the volumes are full and the game is active
/// exactly when the running GameMenu says so (always, without one); the menu's volume settings
/// replace the volume functions.
class AudioMenuLink final {
 public:
  /// The menu's effects volume, 0..1.
  static std::function<float()> currentSndVolume;
  /// The menu's music volume, 0..1.
  static std::function<float()> currentMusicVolume;
  /// False while the game is paused or on a menu screen.
  static std::function<bool()> gameActive;

  /// Back to the defaults.
  static void Reset();
};
