#pragma once
#include "engine/core/Vec2.h"

/// What a widget learns about the pointer; positions in screen pixels, origin bottom-left.
struct PointerEventData {
  Vec2 position;
  /// Movement since the previous frame.
  Vec2 delta;
  /// Where the current press began.
  Vec2 pressPosition;
};
