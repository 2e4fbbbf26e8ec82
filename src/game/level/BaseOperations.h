#pragma once
#include "engine/core/Ref.h"
#include "game/level/PointTargetType.h"

class BaseHoleObject;
class GameManager;
class GameObject;
struct BaseHudMenu;

/// The level-state check, the three ways a level ends and the effects of scoring in a hole.
/// A plain object owned by `GameManager`; it keeps no state of its own.
class BaseOperations final {
 public:
  explicit BaseOperations(GameManager& owner) : owner_(owner) {}

  /// Applies the special effect of a hole kind; called by a hole when the player's launched ball
  /// falls into it, before the hole adds its own points. holeObject may be null.
  void PointGoal(BaseHoleObject* holeObject, PointTargetType BonusType);
  /// The level-state check: run by the fixed-rate tick and after every score change.
  void CheckLevelState();
  /// Ends the level as won.
  void WinLevel();
  /// Ends the level as lost by time.
  void GameOverByTime();
  /// Ends the level as lost by a game-over hole.
  void GameOverByHole();

 private:
  void ReachedTarget();
  void CancelPoints();
  void AddTime();
  void PlaneBonus(BaseHoleObject* hole);
  void PowerAdd(BaseHoleObject* hole);
  /// The menu's HUD template slot, null without a menu.
  Ref<GameObject>* HudTemplate(Ref<GameObject> BaseHudMenu::*slot) const;
  /// A copy of the template, shown for 4 s; null when the template is missing or shown itself.
  static GameObject* ShowPopup(const Ref<GameObject>* slot);

  GameManager& owner_;
};
