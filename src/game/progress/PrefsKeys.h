#pragma once

/// Every key the game keeps in the store, with the value a read gives when the key is absent
/// or fails its check. Integers are 32-bit signed, floats 32-bit.
class PrefsKeys final {
 public:
  /// int: index (from 0) of the highest level open for play.
  static constexpr const char* levelReached = "levelReached";
  static constexpr int levelReachedDefault = 0;
  /// text: the score table in SerializationClass's text form.
  static constexpr const char* LevelScores = "LevelScores";
  static constexpr const char* LevelScoresDefault = "Empty";
  /// int: losses by a game-over hole so far; never decreases.
  static constexpr const char* GameOverFails = "GameOverFails";
  static constexpr int GameOverFailsDefault = 0;
  /// float: sound-effect volume, 0..1.
  static constexpr const char* SoundVolume = "SoundVolume";
  static constexpr float SoundVolumeDefault = 1.f;
  /// float: music volume, 0..1.
  static constexpr const char* MusicVolume = "MusicVolume";
  static constexpr float MusicVolumeDefault = 0.5f;
  /// int: 0 switches the tutorial tooltips off.
  static constexpr const char* Tooltips = "Tooltips";
  static constexpr int TooltipsDefault = 1;
  /// int: non-zero lets a level lost by time be continued.
  static constexpr const char* AllowTimeAdsRetry = "AllowTimeAdsRetry";
  static constexpr int AllowTimeAdsRetryDefault = 0;
  /// int: how many times the main menu's turn tooltip has been shown.
  static constexpr const char* TurnToolTipCount = "TurnToolTipCount";
  static constexpr int TurnToolTipCountDefault = 0;
  /// int: 0 Russian, 1 English, -1 never chosen.
  static constexpr const char* Language = "Language";
  static constexpr int LanguageDefault = -1;
  /// text: the checksum index, written directly into the store (it has no checksum of its own).
  static constexpr const char* IndexData = "Index data";
  static constexpr const char* IndexDataDefault = "Empty";
};
