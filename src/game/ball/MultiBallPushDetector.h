#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/hazards/InteractableItem.h"

class GameObject;

/// The early-launch check of a multi-ball level: rays cast up from the area in front of the
/// catapult tell how much of it the pile of small balls covers; once the smoothed share reaches
/// the threshold, the next ball may be launched while others still move. Called by the level
/// driver's fixed-rate tick (`MultiPush`).
class MultiBallPushDetector final : public Component {
 public:
  /// The area in front of the catapult, with a box collider (designer); its bounds are taken at
  /// start and the collider is switched off.
  Ref<GameObject> StartAreaObject;
  /// Marks the height up to which the pile counts (designer).
  Ref<GameObject> UpAreaObject;
  /// Step between sample points along the area, 0..1 (designer).
  float check_resolution = 0.1f;
  /// Share of blocked sample points that allows early launching, 0..1 (designer).
  float check_threshold = 0.5f;
  /// Bounds of the start area.
  Bounds StartAreaBounds;
  /// World units from the start area up to `UpAreaObject`: nearer hits block.
  float maxRayAreaBound = 0.f;
  /// Smoothed share of blocked sample points.
  float prevInertiaVal = 0.f;
  /// The first positive check has not happened yet.
  bool InitalStart = true;
  /// Raised by every positive check.
  static inline InteractableItem to_interactable_otherShow;
  /// Raised by every negative check.
  static inline InteractableItem to_interactable_otherHide;

  /// Whether the next ball may be launched now; smooths the blocked share with this frame's time.
  bool DoCheckForMultiPushPossible();
  /// The share of sample points whose ray meets something within `maxRayAreaBound`.
  float BlockedShare() const;
  /// Replaces the two event holders.
  static void SubScribe(InteractableItem CallBackShow, InteractableItem CallBackHide);
  /// Empty holders, as at launch.
  static void ResetForNewRun();

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  bool RayBlocked(float t) const;
};
