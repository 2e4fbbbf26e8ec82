#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Animator;
class SpriteRenderer;

/// A bumper: each hit by the player's ball pays its points and plays the hit animation; hits
/// during the following second pay nothing.
class PointsKinematicObj final : public Component {
 public:
  /// Points per hit.
  int PointsAmount = 5;
  /// The hit animation; its float parameter "speed" runs (1) or holds (0) it.
  Ref<Animator> anim;
  /// A hit animation is running.
  bool played = false;
  /// The sprite at set-up, shown again when a hit animation ends.
  std::string DefaultSprite;

  /// Seconds of game time a hit animation runs, and hits pay nothing.
  static constexpr float kHitSeconds = 1.f;

  /// Holds the animation and remembers the sprite.
  void Start() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  /// A bumper hidden in the middle of a hit comes back ready for the next one.
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void Hit();
  void EndHit();
  SpriteRenderer* Sprite() const;
  Routine EndHitLater();
};
