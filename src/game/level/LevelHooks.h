#pragma once
#include <functional>

class Component;

/// Calls of the level driver and the level rules into props that are not built yet. Each slot
/// names the class it waits for; that class fills the slot until it lands, and then the caller
/// calls it directly. An empty slot skips the step, as a missing optional object does.
struct LevelHooks final {
  /// Waits for `PlaneObj`: its static `ResetActivationPlaneCounter()`.
  static inline std::function<void()> resetActivationPlaneCounter;

  /// Empties every slot.
  static void ResetForNewRun() { resetActivationPlaneCounter = nullptr; }
};
