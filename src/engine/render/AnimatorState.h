#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/render/AnimationClip.h"

/// A state of an animator: its clip, its playback speed (times a float parameter, when named) and
/// the component types on the animator's object whose state hooks it calls.
struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.f;
  std::string speedParameter;
  std::vector<std::string> hooks;

  void Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("clip", clip);
    r.Field("speed", speed);
    r.Field("speedParameter", speedParameter);
    r.Field("hooks", hooks);
  }
};
