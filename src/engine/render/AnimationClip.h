#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Reflector.h"

/// What a state plays: sprite frames at a frame rate, and/or keyed curves of the object's local
/// transform (time in seconds). A curve without keys leaves its value alone.
struct AnimationClip {
  std::vector<std::string> frames;
  float frameRate = 12.f;
  bool loop = true;
  Curve positionX, positionY, rotation, scaleX, scaleY;

  /// Seconds of one pass: the frames' duration or the last curve key, whichever is longer.
  float length() const {
    float frameLength = frameRate > 0.f ? static_cast<float>(frames.size()) / frameRate : 0.f;
    float curveLength = 0.f;
    for (const Curve* c : {&positionX, &positionY, &rotation, &scaleX, &scaleY})
      if (!c->keys().empty()) curveLength = std::max(curveLength, c->keys().back().time);
    return std::max(frameLength, curveLength);
  }

  void Reflect(Reflector& r) {
    r.Field("frames", frames, FieldNames::Sprite);
    r.Field("frameRate", frameRate);
    r.Field("loop", loop);
    r.Field("positionX", positionX);
    r.Field("positionY", positionY);
    r.Field("rotation", rotation);
    r.Field("scaleX", scaleX);
    r.Field("scaleY", scaleY);
  }
};
