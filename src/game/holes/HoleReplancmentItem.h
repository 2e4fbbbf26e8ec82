#pragma once
#include "engine/core/Component.h"

/// A hole container: when created it becomes the container of the first hole of the scene (in
/// scene order) that lies closer than `ClosestRadius`.
class HoleReplancmentItem final : public Component {
 public:
  /// World units; fixed at construction.
  float ClosestRadius = 1.5f;

  void Awake() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
