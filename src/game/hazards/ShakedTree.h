#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

class GameObject;

/// A tree that shakes when anything hits it and then drops its crystals, once for the level.
class ShakedTree final : public Component {
 public:
  /// Seconds between two shaking steps; each step counts as this much shaking.
  static constexpr float kShakeStep = 0.05f;
  /// Seconds from the end of the shaking to the crystals' fall.
  static constexpr float kDropDelay = 0.2f;

  // --- designer ---
  /// Seconds a hit shakes the tree.
  float ShakeDuration = 1.2f;
  /// Largest offset of a shaking step in x and in y, world units.
  float ShakeAmount = 0.02f;
  /// The crystals the tree drops: hidden until its first shake has ended.
  Ref<GameObject> AppearedAreaCrystalsGroup;

  // --- run-time ---
  /// Position at the start of the latest shake.
  Vec3 PrevTransformVec;
  /// Shakes under way.
  int shaking = 0;

  void Start() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine snailShake();
  void DropCrystals();
};
