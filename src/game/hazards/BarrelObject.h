#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Animator;
class BikfordovScr;
class CircleCollider2D;
class GameObject;

/// A barrel with a fuse: the player's ball lights the fuse (once), the flare runs along it, and
/// when it has burnt down the barrel explodes, destroying every object tagged "BarellTarget"
/// within its blast circle.
class BarrelObject final : public Component {
 public:
  /// Seconds an explosion effect stays.
  static constexpr float kEffectSeconds = 2.f;

  /// Its fuse.
  Ref<BikfordovScr> ScrBik;
  /// The flame that runs along the fuse while it burns; hidden until then.
  Ref<GameObject> Flare;
  Ref<Animator> FlareAnimation;
  /// Copied at the barrel when it explodes (optional).
  Ref<GameObject> ExplosionEffect;
  /// Points for lighting the fuse.
  std::int32_t PointCost = 1;
  /// Its radius (world units, grown with the object's scale) is the blast radius.
  Ref<CircleCollider2D> AreaCricle;
  /// More places where the explosion puffs smoke.
  std::vector<Ref<GameObject>> SmokeSpawnPoints;
  /// The fuse has been lit.
  bool ObjectPushed = false;

  /// The blast radius in world units.
  float BlastRadius() const;
  /// The burning handler: the flare follows the fuse.
  void UpdateThisObj();
  /// The burnt-down handler: the explosion.
  void DelThisObj();

  void Start() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void LightFuse();
  void DestroyTargetsAround();
  void PuffSmoke();
  bool exploded_ = false;
};
