#pragma once
#include "engine/core/Vec2.h"
#include "engine/input/TouchPhase.h"

/// One finger on the screen this frame; positions in pixels with the origin bottom-left.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 deltaPosition;
  float pressure = 1.f;
  int tapCount = 1;
};
