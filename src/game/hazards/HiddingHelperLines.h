#pragma once
#include "engine/core/Component.h"

/// A guide line that fades out over about a second of game time after it appears, then removes
/// its object. Works on the object's line renderer.
class HiddingHelperLines final : public Component {
 public:
  /// Opacity of the line now, 1 when it appears.
  float opacity = 1.f;

  /// Seconds of game time between two fading steps.
  static constexpr float kStep = 0.01f;

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine HiddingLine();
};
