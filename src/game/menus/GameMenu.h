#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Ref.h"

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
};

/// The menu state machine: the current screen, whether a level is being played and the engine
/// time scale that goes with it, and the screens at the end of a level. One per game scene.
class GameMenu final : public Component {
 public:
  /// Level indices whose continue offer has been used in this run of the application.
  static inline std::map<int, bool> LevelsRewardDictionary;
  /// Losses by a game-over hole so far.
  static inline int GameOverfailsCount = 0;

  displayStates CurrentMenuState = displayStates::MenuScreen;
  displayStates PrevMenuState = displayStates::MenuScreen;
  /// A level is being played: true only on the HUD screen (and during parts of the level intro).
  bool gameActive = false;
  /// Option: a level lost by time may be continued.
  bool allow_TimeAdsRetry = false;
  /// Build index of the level being played.
  int current_level = 0;
  /// Seconds of the level intro's goal display.
  float levelStartPreparingTime = 5.f;
  bool alreadyGameBGMPlayed = false;
  bool alreadyMenuBGMPlayed = false;
  /// The first scene of the run shows the main menu; every later one starts a level.
  static inline bool OneStartShowMenu = true;

  /// The scene's menu: `menuGroup` of the level driver; null without a driver.
  static GameMenu* instance();

  /// Enters a screen: `gameActive` only on the HUD, time scale 1 there and 0 elsewhere.
  void changeDisplayState(displayStates newState);
  /// On the HUD screen only: halts (false) or resumes (true) play.
  void changeGameState(bool state);
  /// Hides every screen container (the HUD last).
  void CloaseAllContainers();
  /// Back to play on the HUD screen.
  void HudContainer();
  /// The level is won: the level-complete screen.
  void LevelCompleteContainer();
  /// The level is lost by time: the continue offer when timeCondition holds, else game over.
  void GameOverContainer(bool timeCondition);
  /// The continue offer was declined: game over.
  void GameOverContainer() { GameOverContainer(false); }
  /// The level is lost by a game-over hole.
  void GameOverContainerHole();
  /// The offer to continue a lost level.
  void ContinueAdsContainer(bool timeCondition);
  /// The current level's continue offer has been used in this run.
  bool IsCanLevelRewardDictionary() const;
  /// The plane bonus becomes available on the HUD.
  void ActivatePlaneHud();

  /// The level intro: the mission is shown for about six seconds, then play begins.
  Routine MissionPrepare();

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
