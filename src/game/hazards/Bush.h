#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class Collider2D;
class GameObject;
class ParticleSystem;
class Rigidbody2D;

/// A soft bush the ball ploughs into: the ball keeps the speed it had on entering the bush's outer
/// area, the leaves give way, and a tenth of a second after the touch the ball is thrown off in a
/// partly random direction. It may hide a crystal group that shows once the points target is met.
///
/// The bush's object carries the outer area (a trigger) and the leaves' solid collider.
class Bush final : public Component {
 public:
  /// Seconds from the touch to the throw-off; the box hand is held off as long again.
  static constexpr float kThrowDelay = 0.1f;
  /// Seconds a leaf burst stays, and from the crystals' showing to their sparkle stopping.
  static constexpr float kEffectSeconds = 2.f;

  /// A ball that is inside the outer area, with its velocity on entering it.
  struct TrackedBall {
    Ref<GameObject> ball;
    Vec2 velocity;
  };

  // --- designer ---
  /// Weight of the random part of the new direction, used clamped to [0, 1].
  float RandomizeDirectSeed = 0.2f;
  bool enable_bush_friction = false;
  /// With `enable_bush_friction`, the thrown ball's velocity is scaled by this.
  float forceFrictionCoeff = 0.95f;
  /// The leaves' collider, off while a ball is inside; `LeafParticleCollCollisionEdge` stands in
  /// when it is not set.
  Ref<Collider2D> LeafParticleCollCollision;
  Ref<Collider2D> LeafParticleCollCollisionEdge;
  /// Copied at the contact point of each hit (optional).
  Ref<GameObject> LeafBurstPrefab;
  /// Hidden until the level's points target is reached (optional).
  Ref<GameObject> HidedCrystals;
  /// Sparkle of the crystals, stopped 2 s after they appear (optional).
  Ref<ParticleSystem> ParticleEffect;

  // --- run-time ---
  std::vector<TrackedBall> coollidedVelocityList;

  /// The new velocity of a thrown ball: its direction bent towards (randomX, randomY) by
  /// `RandomizeDirectSeed`, at the given speed, with the friction when it is enabled.
  Vec2 ThrowVelocity(Vec2 velocity, float speed, float randomX, float randomY) const;
  /// The ball's object is inside the outer area.
  bool IsTracking(const GameObject& ball) const;
  int TrackedCount() const { return static_cast<int>(coollidedVelocityList.size()); }
  /// The collider that the balls inside switch off.
  Collider2D* LeafCollider() const;

  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  const TrackedBall* Tracked(const GameObject& ball) const;
  void SwitchLeaves(bool on);
  void BurstLeaves(Vec2 at);
  Routine DalayedChangeDir(Ref<Rigidbody2D> body);
  Routine DalayedDeactivateBoxhandHandle();
  Routine FinishedGameStarsShow();
  /// The leaves are being switched off: the contact ends this reports are not balls leaving.
  bool switchingLeaves_ = false;
  /// Box-hand holds this bush has set and not yet released.
  int handHolds_ = 0;
};
