#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "game/hazards/OnetriggerBase.h"
#include "game/level/BonusHoleType.h"
#include "game/level/PointTargetType.h"

class GameObject;
class PointEffector2D;
class Rigidbody2D;
class SpriteRenderer;

/// A hole: its own trigger area is the mouth; a launched player ball falling in scores by the
/// hole's kind. Kinds change during a level (random draw, switch to a template hole's kind, the
/// rejected-points rule, activation by small balls in multi-ball levels).
class BaseHoleObject final : public Component, public OnetriggerBase {
 public:
  // --- designer values ---
  /// The kind as placed.
  PointTargetType _type = PointTargetType::random;
  /// What a `_planeBonus` hole starts.
  BonusHoleType bonusType = BonusHoleType::None;
  /// A 25/50/100-point hole that switches kind after it has scored once.
  bool isOneBonus = false;
  /// An add-time hole that never switches kind.
  bool DisableBonusChange = false;
  /// Seconds an add-time hole adds.
  float timeToAddFromHole = 10.f;
  /// Factor applied to the ball's launch power by a `_powerAdd` hole.
  float power_add_multipler = 0.f;
  /// The template hole whose `_type` this hole takes when it switches.
  Ref<BaseHoleObject> SwitchedToCoinHolePrefab;
  /// Warning icon template, copied at the hole (bad holes, velocity levels).
  Ref<GameObject> WarningIconPrefab;
  /// Shown in place of the hole once it has scored; without it the hole stays.
  Ref<GameObject> HiddingArea;
  /// Effect template copied at the hole when it scores or is activated; removed after 2 s.
  Ref<GameObject> GoalPrefab;
  /// Star effect template copied (at its own place) when the hole scores; removed after 2 s.
  Ref<GameObject> GoldHoleStarEffect;
  /// Outline template shown around a hole that waits for a small ball in a multi-ball level.
  Ref<GameObject> HighlightOutlinePrefab;
  /// The pull area of a bad hole, if it has one: a point-force area with its own collider.
  Ref<PointEffector2D> AreaGameOver;
  /// The pull area pulls only while the player's ball is in the inner area and no placed big ball
  /// lies in the hole.
  bool canBeClosedByBall = false;
  /// Linear drag of a ball circling the hole during an active pull period.
  float holeWavesDrag = 1.9f;
  /// World units from the hole within which that drag is given.
  float Cicre_radius = 4.8f;
  /// Seconds before the pull-area cycle begins.
  float DelayMagnetActivateAfterGameStart = 2.f;
  /// Warning waves, shown for 2 s before each active pull period.
  Ref<GameObject> AreaWavesAfterMagnetActivation;
  /// Icon shown during each active pull period.
  Ref<GameObject> MagnetIconActivation;
  /// The sprite that shows the symbol of the current kind, so kinds differ by more than colour.
  Ref<SpriteRenderer> kindSymbol;

  // --- run-time state ---
  /// Points the hole adds when it scores.
  int PointsAmount = 10;
  /// The kind the hole has been switched or activated to; `random` (0) until then.
  PointTargetType currentHoletype = PointTargetType::random;
  /// In multi-ball levels, the kind the hole takes when a small ball activates it.
  PointTargetType _dest_type = PointTargetType::random;
  /// An active pull period of the hole's pull area is running.
  bool enableEffectorGameover = false;
  /// The player's ball while it is inside one of the hole's child areas.
  Ref<GameObject> MagnetHoleTargetCollisionObject;
  /// The player's ball is inside the hole's inner area (the child tagged "TriggerHole").
  bool EffectorTriggerAreaActivated = false;
  /// Placed big balls lying in the hole's inner area.
  std::vector<Ref<GameObject>> ColidedBalls;
  /// False while big balls lie in the hole.
  bool EnableTriggerdEffectorArea = true;
  /// Seconds of one active pull period.
  float MagnetWavesTimeActivity = 5.f;
  bool OneTimeHoleChanged = false;
  bool IsHoleActivated = false;
  bool isHoleCollided = false;
  /// The warning icon made by the current set-up.
  Ref<GameObject> InstancedObject;
  Ref<GameObject> HighlightOutlinePrefabInstanced;
  /// The hole's container, or none.
  Ref<GameObject> assignedContainerObject;

  /// Seconds any add-time hole adds; the hole set up last writes its own value.
  static inline float TimeToAddByHole = 10.f;

  // --- queries ---
  PointTargetType HoleType() const { return currentHoletype; }
  int HolePushCost() const { return PointsAmount; }
  BonusHoleType BonusType() const { return bonusType; }
  float Power_add_multiply() const { return power_add_multipler; }
  GameObject* AssignedContainerObject() const { return assignedContainerObject.get(); }
  void SetAssignedContainerObject(GameObject* container) { assignedContainerObject = container; }

  // --- operations ---
  /// Gives the hole a points kind from a curve value (trunc(holeType * 105): below 25 ten points,
  /// below 50 twenty-five, below 100 fifty, else a hundred) and sets it up again.
  void ChangeHoleType(float holeType);
  /// Multi-ball level completed: every activated hole shows its real kind's points and tint again.
  static void DoRevertHolesToInitalState();
  /// The kind set-up: points, tint, symbol and extra set-up of `_type`; run at every kind change.
  void DoSetHoleParameters();
  /// The switch check, run by every score change while the hole is subscribed.
  void DoCheckActualThisHole();
  /// One of the nine drawable kinds, each with probability 1/9.
  static PointTargetType RandEnumSell();
  /// The curve value's points kind (see ChangeHoleType).
  static PointTargetType KindFromCurveValue(float holeType);
  /// The colour whose half-way blend with white tints a hole of the kind.
  static Color BaseColorOf(PointTargetType kind);
  /// The sprite name of the kind's symbol (`bonus` tells the plane-bonus symbols apart).
  static const char* SymbolOf(PointTargetType kind, BonusHoleType bonus);
  /// Number of switch-check subscriptions of this hole in the score callbacks.
  int SwitchSubscriptionCount() const;
  /// `TimeToAddByHole` at launch.
  static void ResetForNewRun();

  // --- child areas ---
  void CollisionEnter2D(Collision2D&) override {}
  void CollisionExit2D(Collision2D&) override {}
  void TriggerEnter2D(Collider2D& col) override;
  void TriggerExit2D(Collider2D& col) override;

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  struct SwitchCheck;

  void SetUpBadHole(bool disableArea);
  void ShowWarningIcon();
  void SubscribeSwitchCheck();
  void UnsubscribeSwitchCheck();
  void ActivateBySmallBall(Collider2D& smallBall);
  void ScoreByPlayerBall(Collider2D& ball);
  void HideAfterScoring();
  GameObject* Spawn(const Ref<GameObject>& original, bool atHole, float lifetime);
  SpriteRenderer* TintTarget() const;
  void SetTint(Color color);
  Routine TintRoutine(Color chosen);
  Routine GoldBlinkRoutine();
  Routine HighlightRoutine();
  Routine VelocityWarningRoutine();

  bool PullAreaOpen() const;
  void PlayerBallEntered(Collider2D& ball, bool innerArea);
  void PlayerBallLeft(bool innerArea);
  void DampCirclingBall(Rigidbody2D& body, Vec2 towardsHole, float ownDrag);
  Routine PullAreaCycle();
  Routine PullAreaSwitch();
  Routine BigBallWatcher();
};
