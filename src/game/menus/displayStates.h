#pragma once

/// The menu screens. The numbers are fixed (10 is not used).
enum class displayStates {
  MenuScreen = 0,
  hudScreen = 1,
  scoreScreen = 2,
  GameOverScreen = 3,
  LevelCompleteScreen = 4,
  LevelSelectScreen = 5,
  OptionsScreen = 6,
  BigTooltipScreen = 7,
  GamePausedScreen = 8,
  CreditsScreen = 9,
  ContinueAdsScreen = 11,
  /// Every level won: thanks, then back to the main menu.
  GameEndScreen = 12,
};
