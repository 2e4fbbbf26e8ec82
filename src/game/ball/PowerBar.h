#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Smooths the ball-power fraction of the level statistics for the HUD's power bar.
class PowerBar final : public Component {
 public:
  /// The scene's power bar; set when it starts.
  static inline Ref<PowerBar> _instance;

  /// The smoothed fraction, 0..1.
  float prevInertiaVal = 1.f;

  /// Advances the smoothing by this frame's real time and returns the fraction; called every frame by the HUD.
  float GetVal();

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
