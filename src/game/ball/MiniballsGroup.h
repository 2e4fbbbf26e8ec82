#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BoxCollider2D;
class GameObject;
class SwitchedSprite;

/// The breakable box around a pile of small balls: every hit by a moving body wears it down
/// (a hard hit counts twice), its picture shows the damage, and once broken it puffs smoke and
/// shows the pile.
class MiniballsGroup final : public Component {
 public:
  /// Hits needed to break the box (designer).
  int neededKicksToOpen = 8;
  /// Hits still needed.
  int currentkickCount = 0;
  /// The box picture in three states: 0 intact, 1 damaged, 2 broken (designer).
  Ref<SwitchedSprite> SwBox;
  /// The area over which the breaking smoke is spread (designer).
  Ref<BoxCollider2D> SmokeRectCollider;
  /// Reference point of the smoke (designer).
  Ref<GameObject> SmokeOffset;
  /// Shown when the box breaks: the pile itself (designer).
  Ref<GameObject> CreatedPyramid;

  /// The picture state for the hits still needed: trunc(lerp(2, 0, remaining / needed)).
  static int DamageState(int remaining, int needed);
  /// Puffs the smoke, plays "Ball_Falls", shows the pile and destroys the box.
  void BreakBox();

  void Start() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  bool breaking_ = false;
  void PuffSmoke();
  Routine BreakAfterDelay();
};
