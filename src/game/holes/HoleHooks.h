#pragma once
#include <functional>

class BaseHoleObject;
class Collider2D;

/// Calls of a hole into its pull area, which is not built yet (the point-force area around a bad
/// hole, its cycle and its child-area rules). An empty slot skips the step, as a missing object does.
struct HoleHooks final {
  /// Waits for the hole's pull area: starts the cycle of a bad hole that has `AreaGameOver`.
  static inline std::function<void(BaseHoleObject& hole)> startPullAreaCycle;
  /// Waits for the hole's pull area: a collider entered one of the hole's child areas
  /// (`OneTrigger::InnerSender` names the area).
  static inline std::function<void(BaseHoleObject& hole, Collider2D& col)> childAreaEnter;
  /// Waits for the hole's pull area: a collider left one of the hole's child areas.
  static inline std::function<void(BaseHoleObject& hole, Collider2D& col)> childAreaExit;

  /// Empties every slot.
  static void ResetForNewRun() {
    startPullAreaCycle = nullptr;
    childAreaEnter = nullptr;
    childAreaExit = nullptr;
  }
};
