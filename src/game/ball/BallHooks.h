#pragma once
#include <functional>

class GameObject;

/// Calls of the ball into props that are not built yet. Each slot names the class it waits for;
/// an empty slot skips the step, as a missing optional object does.
struct BallHooks final {
  /// Waits for `PlaneObj`: the scene's plane bonus object, null when the level has none.
  static inline std::function<GameObject*()> findPlaneObject;

  /// Empties every slot.
  static void ResetForNewRun() { findPlaneObject = nullptr; }
};
