#pragma once
#include <functional>

class GameObject;

/// Calls of the mechanisms and hazards into props that are not built yet. Each slot names the class
/// it waits for; an empty slot skips the step, as a missing optional object does.
struct MechanismHooks final {
  /// Waits for `ApearedGate`: its static `IsGateTouchedStatic`, the player is touching an appearing gate.
  static inline std::function<bool()> isGateTouched;

  /// Empties every slot.
  static void ResetForNewRun() { isGateTouched = nullptr; }
};
