#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/menus/BaseHudMenu.h"
#include "game/menus/LevelCompleted.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/OnOtherActionCancelDel.h"
#include "game/menus/Options.h"
#include "game/menus/ScoreMenu.h"
#include "game/menus/displayStates.h"
#include "game/progress/ScoreEntry.h"

class Button;
class Text;
class Canvas;
class HudContainerScript;
class BigTooltipContainerScript;
class GamePauseContainer;

/// The menu state machine: the current screen, whether a level is being played and the engine
/// time scale that goes with it, the screens before, around and after a level, and the level list
/// with the player's progress. One per game scene; the menu is shown over the current scene.
class GameMenu final : public Component {
 public:
  // --- shared slots, kept for the whole run ---
  /// Level indices whose continue offer has been used in this run of the application.
  static inline std::map<int, bool> LevelsRewardDictionary;
  /// Losses by a game-over hole so far, over all runs (stored).
  static inline int GameOverfailsCount = 0;
  /// The first scene of the run shows the main menu; every later one starts a level.
  static inline bool OneStartShowMenu = true;
  static inline Ref<HudContainerScript> hudContainerScriptStatic;
  static inline Ref<BigTooltipContainerScript> bigTooltipContainerObjStatic;
  static inline Ref<GamePauseContainer> gamePausedContainerObjStatic;
  static inline Ref<GameObject> continueContainerObj;
  static inline Ref<GameObject> musicNotyfyContainerObj;
  /// The main menu's hint, kept across scene loads.
  static inline Ref<GameObject> TurnTooltipStatic;

  // --- the scene's screen containers ---
  Ref<GameObject> hudContainerObj;
  Ref<GameObject> MenuContainerObj;
  Ref<GameObject> ScoreContainerObj;
  Ref<GameObject> GameOverContainerObj;
  Ref<GameObject> LevelCompleteContainerObj;
  Ref<GameObject> LevelSelectContainerObj;
  Ref<GameObject> OptionsContainerObj;
  Ref<GameObject> CreditsContainerObj;
  /// Every level won: the thanks shown after the last one.
  Ref<GameObject> GameEndContainerObj;
  /// Says on the game-over screen why the level was lost.
  Ref<Text> GameOverReasonText;
  /// Canvases that only take part in the screen layout preparation.
  Ref<GameObject> GamePausedContainerObj;
  Ref<GameObject> GameRectContainerObj;
  Ref<GameObject> DebugContainerObj;

  BaseHudMenu hudElements;
  MainMenu MenuElements;
  Options MenuOptions;
  ScoreMenu ScoreElements;
  LevelSelect LevelSelectElements;
  LevelCompleted LevelCompletedElements;
  /// Its text holds one scene build index per line; line k is level k.
  Ref<Text> LevelListTemplate;

  displayStates CurrentMenuState = displayStates::MenuScreen;
  displayStates PrevMenuState = displayStates::MenuScreen;
  /// A level is being played: true only on the HUD screen (and during parts of the level intro).
  bool gameActive = false;
  /// A deferred pause is pending.
  bool pausePending = false;
  /// Buttons that already carry the click sound.
  std::vector<Ref<Button>> ClickBtnList;
  /// Seconds of the level intro's goal display.
  float levelStartPreparingTime = 5.f;
  /// Sound and music switches of the main menu, 0 (off) or 0.5 (on); not stored.
  float currentSndVolume = 0.5f;
  float currentMusicVolume = 0.5f;
  /// Tutorial tooltips allowed (stored).
  bool allow_toltips = true;
  /// Option: a level lost by time may be continued (stored).
  bool allow_TimeAdsRetry = false;

  /// Highest level index open for play (stored).
  int levelReached = 0;
  /// Index of the level whose scene is loaded.
  int current_level = 0;
  /// Entries of the level list.
  int levelCount = 2;
  /// Level number (from 1) whose scores are shown; -1 for none.
  int SelectedLevel = -1;
  /// The loaded level is not the highest open one: winning it does not advance progress.
  bool isStartedOldLevel = false;
  /// Per level, its best scores.
  std::vector<std::vector<ScoreEntry>> ScoresTable;
  /// Level index -> build index of its scene.
  std::map<int, int> LevelsDictionary;
  bool alreadyGameBGMPlayed = false;
  bool alreadyMenuBGMPlayed = false;
  /// Raised by no operation of the game; props subscribe to it.
  OnOtherActionCancelDel onOtherActionCancel;

  /// The scene's menu: `menuGroup` of the level driver (see `LevelObjects::Menu`).
  static GameMenu* instance();

  // --- the state machine ---
  /// Enters a screen: `gameActive` only on the HUD, time scale 1 there and 0 elsewhere; shows the
  /// screen's container (without hiding the others).
  void changeDisplayState(displayStates newState);
  /// On the HUD screen only: halts (false) or resumes (true) play.
  void changeGameState(bool state);
  /// Hides every screen container (the HUD last).
  void CloaseAllContainers();
  /// Back to play on the HUD screen.
  void HudContainer();
  void BigToolTipContainer();
  /// Back to the screen the big tooltip was opened from.
  void CloseBigToolTipContainer();
  void BackKey() {}
  /// Registered as "NULL": a button bound to it does nothing.
  void NULL_() {}
  /// The HUD shown on the HUD screen: the registered container unless the level uses its own.
  GameObject* ActiveHudContainer() const;

  // --- main menu, level select, scores, credits ---
  void MenuContainer();
  void LevelSelectContainer();
  void LevelSelectScoreContainer();
  /// Action of a level button in play mode: loads level number str (from 1).
  void LoadLevelStr(const std::string& str);
  /// Action of a level button in scores mode: the score list of level number str.
  void ShowScoreList(const std::string& str);
  void ScoreContainer();
  void CreditsContainer();
  /// Loads, in place of the current scene, the scene of level numLevel (from 0).
  void ChangeLevel(int numLevel);
  /// Loads the current scene again.
  void restart();
  /// Builds the level list from the template text.
  void ComputeLvlsDict();
  /// The first level whose scene is SceneNr; 0 when none is.
  int GetCurrentLevel(int SceneNr) const;

  // --- level end and continue ---
  void LevelCompleteContainer();
  /// Stores the entered name with the score and goes on to the next open level.
  void ContinueLevelButton();
  /// The level is lost by time: the continue offer when timeCondition holds, else game over.
  void GameOverContainer(bool timeCondition);
  /// The continue offer was declined: game over.
  void GameOverContainer() { GameOverContainer(false); }
  void GameOverContainerHole();
  void ContinueAdsContainer(bool timeCondition);
  /// Continues a level lost by a hole.
  void ContinueGameOver();
  /// Continues a level lost by time, with half the time limit left.
  void ContinueGameOverTime();
  /// The current level's continue offer has been used in this run.
  bool IsCanLevelRewardDictionary() const;
  /// The name entry rule: scores are kept and currScore beats or equals every stored one.
  bool NameEntryOffered() const;

  // --- pause, options, exit ---
  void PauseContainer();
  void CompleteLevelButton() { LevelCompleteContainer(); }
  void OptionsContainer();
  void SetVolumeValue(float val);
  void SetMusicValue(float val);
  void TooltipChange(bool val);
  void setTimeAdsToggleVal(bool toggleval);
  void ToggleSnd();
  void ToggleMusic();
  /// Shows the farewell screen, which closes the application.
  void Exit();
  /// Full screen on or off (the window follows; remembered with the window's size).
  void SetFullScreen(bool on);
  /// The options' reset: asks first, then forgets the levels won and their scores; the settings
  /// stay.
  void ResetProgressAsk();
  void ResetProgress();
  void ResetProgressCancel();

  // --- desktop ---
  /// Closes an open dialog (the restart or reset question, the locked-level note); false when
  /// none was open.
  bool CloseDialog();
  /// Restarts at once when there are no points to lose, else asks first over the pause screen.
  void RestartAsk();
  void RestartConfirmClose();
  /// The last level won: the end of the game.
  void GameEndContainer();
  /// From the end of the game to the main menu of the start scene.
  void GameEndToMenu();

  // --- HUD ---
  GameObject* GetHudGoalCanvas() const { return hudElements.GoalHolePointsCanvas.get(); }
  GameObject* GetHudGoalTextRect() const { return hudElements.GoalHolePointsTextRect.get(); }
  GameObject* GetPlaneHudButton() const;
  void ActivatePlaneHud();
  void HudTurboMouseDown();
  void HudTurboMouseUp();
  void HudInfinitySetup();

  /// The level intro: the mission is shown for about six seconds, then play begins.
  Routine MissionPrepare();
  /// The first scene of the run: the main menu over a frozen scene.
  Routine MissionPrepareShort();
  /// The application was paused: the pause screen 0.8 s of play later.
  Routine PauseMenuContainer();
  /// Scales the menu canvases to the screen and binds the pause screen's buttons.
  void MenuElementsPrepare();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

  /// Empties the shared slots.
  static void ResetForNewRun();

 private:
  void StartFirstRoutine();
  void ShowTurboButtons();
  void LoadStoredSettings();
  void PrepareLevelList();
  void PrepareRegisteredHud();
  void ScaleCanvas(GameObject* container, float referenceWidth);
  void ScaleSmallTooltip();
  void PlaceContainerContent();
  void SizePointsText();
  void BindPauseButtons();
  void ShowContainerOf(displayStates state);
  void DressWidgets();
  void HookButtonSounds();
  void BuildLevelButtons();
  void SetLevelButtonsAction(const std::string& action);
  void StartMenuMusic();
  void ShowMission(Text* intro);
  void CloseMission(Text* intro);
  void BeginPlay(Text* intro);
  void AdvanceProgress();
  void RefreshHud();
  void ShowLevelProgress(Button& button, int level);
  void ShowLockedNote();
  void ShowGameOverReason(const std::string& reason);
  void ResetFullScreenToggle();
  int listenerId_ = 0;
};
