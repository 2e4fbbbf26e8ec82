#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Animator;

/// A rotor: its animator turns it at half speed from the start.
class Rotor final : public Component {
 public:
  /// The animator whose "RotorSpeed" drives the turning state.
  Ref<Animator> anim;

  /// The value "RotorSpeed" gets at start.
  static constexpr float kStartSpeed = 0.5f;

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
