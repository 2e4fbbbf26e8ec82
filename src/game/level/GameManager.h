#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/BaseOperations.h"

class AdsModule;
class AudioCollection;
class ElectroforBehaviour;
class GameConditions;
class GameMenu;
class GameObject;
class MultiBallPushDetector;
class PlayerManipulatedSnails;
class PlayerStats;
class Touchable;
class ToolTipManager;

/// The level driver and hub of the level's singletons: advances the level clock every frame,
/// runs the level-state check at a fixed rate, creates the next ball, keeps the ball-in-play
/// flags and runs the ball-infinity bonus. One per game scene.
class GameManager final : public Component {
 public:
  /// The scene's driver; set when it is created and at the start of every frame.
  static inline Ref<GameManager> _Instance;
  /// A launched ball is in play.
  static inline bool GameBallPushStarted = false;
  /// The player is holding the ball in the catapult.
  static inline bool Ball_user_manipulation = false;
  /// In multi-ball levels, the next ball may be launched while others still move (`IsMultiballPush`).
  static inline bool AllowUserMultiballPush = false;

  Ref<PlayerStats> Stats;
  Ref<GameConditions> LevelConditions;
  /// The level's help bubbles; the menu's own manager when the level names none.
  Ref<ToolTipManager> Tooltips;
  /// The current player ball (the object that carries `Ball`).
  Ref<GameObject> plBall;
  Ref<Touchable> touch;
  /// The big-ball placing mode; none in a level without big balls.
  Ref<PlayerManipulatedSnails> ManipulatedSnails;
  BaseOperations _baseOperations{*this};
  /// The electrofor's show/hide rhythm; none in a level without the electrofor.
  Ref<ElectroforBehaviour> electroforBehaviour;
  bool IsGameEnded = false;
  Ref<AudioCollection> _AudioCollection;
  Ref<GameMenu> menuGroup;
  /// The scene's advertising (the rewarded video on continue).
  Ref<AdsModule> adsModule;
  /// Level-state checks per second.
  int UtilityUpdateRate = 20;
  /// The early-launch check of a multi-ball level, none elsewhere.
  Ref<MultiBallPushDetector> MultiPush;

  /// Asks for the next player ball once the catapult is empty and no launched ball is in play.
  void CreateBall();
  /// Re-reads, 0.1 s later, whether a launched ball is still in play.
  void CheckPushState();
  /// Starts the ball-infinity bonus on the current ball.
  void doBallInfinity();

  /// The level-driver operations of `_baseOperations`, for holes, scene bindings and the runner.
  void PointGoal(BaseHoleObject* holeObject, PointTargetType BonusType) {
    _baseOperations.PointGoal(holeObject, BonusType);
  }
  void CheckLevelState() { _baseOperations.CheckLevelState(); }
  void WinLevel() { _baseOperations.WinLevel(); }
  void GameOverByTime() { _baseOperations.GameOverByTime(); }
  void GameOverByHole() { _baseOperations.GameOverByHole(); }

  /// Writes the start-up log line; run once, by the first driver awoken in the application.
  static void OnRuntimeMethodLoad();
  /// The ball flags at launch.
  static void ResetForNewRun();

  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void AdvanceClock();
  Routine UtilityTick();
  Routine CreateBallRoutine();
  Routine PushStateRecheck();
  Routine WaitBallInfinity();
};
