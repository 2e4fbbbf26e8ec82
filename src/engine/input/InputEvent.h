#pragma once
#include <string>

#include "engine/core/Vec2.h"

/// One input event as the platform or a script fed it; the events queued between two frames are
/// applied, in order, at the start of the second.
struct InputEvent {
  enum class Kind { Pointer, Finger, Key, Text, Scroll };
  enum class Action { Down, Move, Up };

  Kind kind = Kind::Pointer;
  /// Pointer and Finger.
  Action action = Action::Down;
  /// Pixels with the origin bottom-left (Pointer, Finger); wheel lines (Scroll).
  Vec2 position;
  /// The mouse button (Pointer) or the finger (Finger).
  int id = 0;
  /// Finger.
  float pressure = 1.f;
  /// The key's lower-case SDL name (Key) or the typed UTF-8 text (Text).
  std::string text;
  /// Key: pressed (true) or released.
  bool down = false;

  bool operator==(const InputEvent&) const = default;
};
