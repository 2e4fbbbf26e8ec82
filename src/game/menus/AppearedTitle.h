#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

/// A title whose first child appears 0.8 s (real time) after the title is shown.
class AppearedTitle final : public Component {
 public:
  float appearSeconds = 0.8f;

  void OnEnable() override;
  void Reflect(Reflector& r) override;

 private:
  Routine Appear();
};
