#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/hazards/SwitchedSprite.h"

class BoxCollider2D;
class Rigidbody2D;

/// A box of a pyramid: it breaks after a number of hits by the player's ball, at once when hit as
/// fast as the level's best launch, and when it has fallen from its row to the bottom row of its
/// group. Every hit by the ball scores. Its pictures (the `SwitchedSprite` list) show the damage.
class DestroyedBox final : public SwitchedSprite {
 public:
  /// Number of groups a level may have.
  static constexpr int kGroupCount = 7;
  /// Height of a group's bottom row before any box has started.
  static constexpr float kNoBound = 1000.f;
  /// Physics layer of the boxes that did not start on the ground: boxes on it ignore each other's hits.
  static constexpr int kPyramidLayer = 8;
  /// Divisor of the tilt: a deviation of this many degrees shows the last picture.
  static constexpr float kTiltDivisor = 42.74f;
  /// Seconds from the breaking hit (or fall) to the box's removal.
  static constexpr float kDestroyDelay = 0.05f;
  /// Seconds within which a box touching the ground counts as standing on it.
  static constexpr float kGroundedWindow = 0.1f;

  // --- designer ---
  /// Hits needed to break it.
  std::int32_t neededKicksToOpen = 3;
  /// Points per hit by the ball.
  std::int32_t pointsPerKick = 1;
  /// A hit at least `MaxStartedSpeed` times this breaks the box at once.
  float PyramidKickCoeff = 1.f;
  /// Its group, 0 to 6.
  std::int32_t GroupBoundId = 0;
  /// The template of the box's tilting picture; without one the box's own sprite is shown.
  Ref<GameObject> AnimatedBox;

  // --- run-time ---
  /// Hits still needed.
  std::int32_t currentkickCount = 0;
  /// Per group, the lowest start height of its boxes (empty until a box of the level starts).
  static inline std::vector<float> MinBoundY;
  float PosYStart = 0.f;
  Ref<Rigidbody2D> rb;
  Ref<BoxCollider2D> rbMask;
  /// Degrees.
  float initalAngle = 0.f;
  bool ThisGrounded = false;
  bool disableGroundDestroy = false;
  Ref<GameObject> AnimatedBoxInstatiated;
  Ref<GameObject> AnimatedBoxInstatiatedStatic;

  /// The damage picture after a hit: trunc(2 * max((needed - left + 0.1) / needed, 0)).
  static int DamagePicture(int needed, int left);
  /// A new level's boxes build the group heights afresh.
  static void ResetLevelBounds() { MinBoundY.clear(); }
  static void ResetForNewRun() { MinBoundY.clear(); }

  /// A smoke puff where the box is, then the box and its following picture go.
  void destroyObj();

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void TakeHit(Collision2D& collision, Rigidbody2D& other);
  bool HasFallenToBottomRow() const;
  std::size_t Group() const;
  Routine DelayStart();
  Routine DelayedDisableCollide();
  Routine delayDestroy();
  bool broken_ = false;
};
