#pragma once
#include <string>

#include "engine/core/Reflector.h"

/// The kinds of animator parameter; a trigger is a bool that a transition using it resets.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named parameter of an animator with its starting value.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;

  void Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("type", type);
    r.Field("defaultFloat", defaultFloat);
    r.Field("defaultInt", defaultInt);
    r.Field("defaultBool", defaultBool);
  }
};
