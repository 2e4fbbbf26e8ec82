#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;

/// A crystal: the player's ball passing through its trigger collects its points once; the crystal
/// shows a pop-up and its collect effect and is gone.
class PointsObject final : public Component {
 public:
  /// Points of the crystal (designer).
  int PointsAmount = 25;
  /// Effect template copied at the crystal when it is collected (designer, best kept inactive).
  Ref<GameObject> CollectEffectPrefab;
  /// Set by the first collection; later contacts before the crystal is gone pay nothing.
  bool collected = false;

  /// Seconds the collect effect's copy lives.
  static constexpr float kEffectLifetime = 2.f;

  /// Adds the crystal's points to the level's sum of crystal points.
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void Collect();
};
