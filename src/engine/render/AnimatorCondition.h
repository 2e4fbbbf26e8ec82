#pragma once
#include <string>

#include "engine/core/Reflector.h"

/// How a condition tests its parameter: If / IfNot for bools and triggers, the others for numbers.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test of a parameter; a transition fires when all of its conditions hold.
struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.f;

  void Reflect(Reflector& r) {
    r.Field("parameter", parameter);
    r.Field("mode", mode);
    r.Field("threshold", threshold);
  }
};
