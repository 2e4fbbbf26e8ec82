#pragma once
#include <functional>

/// What the sound collection reads from the game's menu: the chosen volumes (0 means switched
/// off) and whether the game is active. The menu sets these when it exists; until then sound and
/// music are full and the game is active.
class AudioMenuLink final {
 public:
  /// The menu's effects volume, 0..1.
  static inline std::function<float()> currentSndVolume = [] { return 1.f; };
  /// The menu's music volume, 0..1.
  static inline std::function<float()> currentMusicVolume = [] { return 1.f; };
  /// False while the game is paused or in the background.
  static inline std::function<bool()> gameActive = [] { return true; };

  /// Back to the defaults above.
  static void Reset() {
    currentSndVolume = [] { return 1.f; };
    currentMusicVolume = [] { return 1.f; };
    gameActive = [] { return true; };
  }
};
