#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
class SwitchedSprite;

/// A gate column that rises out of the ground. The player drags one column (or a gate area) up to
/// raise every column of the level and down to lower them; a column lowered past 0.9 sinks into
/// the background and lets the ball through. A raised column may bend a hitting ball towards a
/// target or towards the level's column targets.
class ApearedGate final : public Component {
 public:
  /// Past this position a column is lowered fully: passable and drawn behind everything.
  static constexpr float kHiddenFrom = 0.9f;
  /// Seconds after the start at which the columns go down.
  static constexpr float kLowerAfterStart = 0.5f;
  /// A hit whose contact normal points against the body's heading more than this is head-on.
  static constexpr float kHeadOn = -0.2f;
  /// While a column keeps still, its rumble stops at the latest after this many seconds.
  static constexpr float kSoundCheckSeconds = 1.f;

  // --- designer ---
  /// The column's pictures: picture 0 raised, the last one lowered.
  Ref<SwitchedSprite> SWreference;
  /// The press collider (the capsule) grows by this factor at start.
  float TouchMultiplyCoeff = 2.9f;
  /// The columns under the same parent are drawn lowest in front, and the gate slider shows.
  bool calculateSorting = false;
  /// The first sibling that is no longer a column of the sorting.
  Ref<GameObject> transfEnd;
  /// The gate slider, shown at start with `calculateSorting`.
  Ref<GameObject> UiSliderGate;
  /// Hits are bent halfway towards this object.
  Ref<GameObject> TargetDirToCollide;
  /// Head-on hits leave towards the level's column targets.
  bool UseCollisionTarget = false;
  float initalSphereRadius = 0.2f;

  // --- run-time ---
  /// The solid collider: the circle, or else the box.
  Ref<Collider2D> Colide2D;
  /// 0 raised, 1 lowered.
  float currentStateVal = 0.f;
  /// Change of the position in the latest drag frame.
  float touchStateDiff = 0.f;
  std::int32_t baseSortingOrder = 0;
  /// Sent to the background since it last rose.
  bool hiddingOnce = false;
  /// A drag of this column is in progress.
  bool HandleStateChange = false;
  /// Some column is being dragged.
  static inline bool IsGateTouchedStatic = false;

  static bool IsGateTouched() { return IsGateTouchedStatic; }
  float InitalSphereRadius() const { return initalSphereRadius; }
  /// For the gate slider: with `calculateSorting`, every sibling before `transfEnd` goes to state.
  void ChangeGateState(float state);
  /// Moves the column to a position: the picture, and solid unless past 0.9.
  void StateOperate(float state);
  /// The lowered column: last picture, not solid, in the background.
  void HideColumns();
  /// Starts following the pointer; every column of the level moves with it until the drag ends.
  void BeginDrag();
  void EndDrag() { HandleStateChange = false; }

  static void ResetForNewRun() { IsGateTouchedStatic = false; }

  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void GrowPressCollider();
  void SortSiblings();
  std::vector<ApearedGate*> SortedSiblings() const;
  SpriteRenderer* Picture() const;
  void BendTowardsTarget(Rigidbody2D& body) const;
  Routine LowerAfterStart();
  Routine DoHandleTouch();
  /// Drag routines of this column still running (a second press starts a second one).
  int drags_ = 0;
};
