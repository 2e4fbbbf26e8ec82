#pragma once

/// What props read of the menu, without the menu's header: whether a level is being played and
/// the player's choices. Each reads the scene's `GameMenu` (`menuGroup` of the level driver).
class MenuState final {
 public:
  /// `gameActive`: a level is being played; false without a menu.
  static bool GameActive();
  /// A menu screen holds the play: there is a menu and the game is not active.
  static bool PlayHeld();
  /// `allow_toltips`: tutorial tooltips are allowed; false without a menu.
  static bool TooltipsAllowed();
  /// `levelStartPreparingTime`: seconds of the level intro's goal display; 0 without a menu.
  static float LevelStartPreparingTime();
  /// The main menu's sound switch `currentSndVolume`: 0 is off; 1 without a menu.
  static float SoundSwitch();
  /// The main menu's music switch `currentMusicVolume`: 0 is off; 1 without a menu.
  static float MusicSwitch();
};
