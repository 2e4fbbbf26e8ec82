#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// A breakable target: dies when hit harder than its health.
class Enemy final : public Component {
 public:
  /// Enemies created and not yet gone.
  static inline int EnemiesAlive = 0;
  /// The count at launch.
  static void ResetForNewRun() { EnemiesAlive = 0; }

  /// Relative speed, world units per second, that a hit must exceed to break it.
  float health = 4.f;
  /// Made where the enemy dies.
  Ref<GameObject> deathEffect;

  void Awake() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void Die();
  void Uncount();

  bool counted_ = false;
};
