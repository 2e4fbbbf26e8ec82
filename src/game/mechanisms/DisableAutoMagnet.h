#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// A trigger zone in which the automatic magnet never shows up while the player's ball is inside.
class DisableAutoMagnet final : public Component {
 public:
  /// The ball is inside the zone.
  bool HandleDisableAppear = false;
  /// The ball inside.
  Ref<GameObject> ObjPtr;

  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
