#pragma once
#include <functional>

#include "engine/core/Vec3.h"

class BaseHoleObject;
class Collider2D;

/// Calls a hole makes into neighbours that live elsewhere in the game (the points pop-up and the
/// pull area of bad holes). Each slot names the operation it stands for and is filled
/// in by the owner of that operation; an empty slot skips the step, as a missing object does.
struct HoleHooks final {
  /// A copy of the HUD's `PopupPointsStatic` with `ShowPopupTxt(points, position, true)`; filled by the
  /// first `PopupPointsText` that wakes while the slot is empty.
  static inline std::function<void(int points, Vec3 position)> showPointsPopup;
  /// Starts the pull-area cycle of a bad hole that has `AreaGameOver`.
  static inline std::function<void(BaseHoleObject& hole)> startPullAreaCycle;
  /// A collider entered one of the hole's child areas (`OneTrigger::InnerSender` names the area).
  static inline std::function<void(BaseHoleObject& hole, Collider2D& col)> childAreaEnter;
  /// A collider left one of the hole's child areas.
  static inline std::function<void(BaseHoleObject& hole, Collider2D& col)> childAreaExit;

  /// Empties every slot (a test's clean start).
  static void Reset();
};
