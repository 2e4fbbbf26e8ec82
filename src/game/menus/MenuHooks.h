#pragma once
#include <functional>

#include "engine/core/Ref.h"

/// Calls the menus make into props and helpers that arrive with their own subsystems (the plane
/// bonus, the big-ball control, the electric-field prop). The owner fills a
/// slot when it registers; an empty slot skips the step that needs it.
struct MenuHooks final {
  // --- plane bonus of the level ---
  /// `PlaneObj.activationPlaneCount`.
  static inline std::function<int()> activationPlaneCount;
  /// `PlaneObj.LevelPlane.ChangeSideOffset(val)`.
  static inline std::function<void(float val)> changePlaneSideOffset;
  /// `PlaneObj.LevelPlane.ActivateBySlider()`.
  static inline std::function<void()> activatePlaneBySlider;
  /// `PlaneObj.LevelPlane.ShowActivationButton()`.
  static inline std::function<void()> showPlaneActivationButton;

  // --- other props ---
  /// `ActivatePlaceObject()` of the level's big-ball control.
  static inline std::function<void()> activatePlaceObject;
  /// `ShowElectrofor` of the level's electric-field prop.
  static inline std::function<bool()> showElectrofor;

  /// Empties every slot (a test's clean start).
  static void Reset();
};
