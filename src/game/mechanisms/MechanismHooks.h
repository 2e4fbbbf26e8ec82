#pragma once
#include <functional>

class GameObject;

/// Calls of the mechanisms and hazards into props that are not built yet. Each slot names the class
/// it waits for; an empty slot skips the step, as a missing optional object does.
struct MechanismHooks final {
  /// Waits for `AutoMagnetObj`: its `DisableAppear()`, automatic magnets stop appearing for the level.
  static inline std::function<void()> disableAutoMagnetAppear;

  /// Empties every slot.
  static void ResetForNewRun() { disableAutoMagnetAppear = nullptr; }
};
