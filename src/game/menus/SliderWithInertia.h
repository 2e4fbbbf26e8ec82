#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Slider;

/// Another slider follows this one smoothly, as if it had weight.
class SliderWithInertia final : public Component {
 public:
  /// Share of the gap closed per second.
  float inertia = 0.95f;
  Ref<Slider> otherSliderRef;
  Ref<Slider> currntSliderRef;
  float prevInertiaVal = 0.f;

  /// One smoothing step towards val; returns the new value.
  float inertiafunc(float val);

  void Awake() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
