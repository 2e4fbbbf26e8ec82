#pragma once
#include <functional>

/// Calls of the menus and the HUD into props that are not built yet. Each slot names the class it
/// waits for; an empty slot skips the step, as a missing optional object does.
struct MenuHooks final {
  /// Waits for `PlaneObj`: its static `activationPlaneCount`.
  static inline std::function<int()> activationPlaneCount;
  /// Waits for `PlaneObj`: `LevelPlane.ChangeSideOffset(val)`.
  static inline std::function<void(float val)> changePlaneSideOffset;
  /// Waits for `PlaneObj`: `LevelPlane.ActivateBySlider()`.
  static inline std::function<void()> activatePlaneBySlider;
  /// Waits for `PlaneObj`: `LevelPlane.ShowActivationButton()`.
  static inline std::function<void()> showPlaneActivationButton;

  /// Empties every slot.
  static void ResetForNewRun() {
    activationPlaneCount = nullptr;
    changePlaneSideOffset = nullptr;
    activatePlaneBySlider = nullptr;
    showPlaneActivationButton = nullptr;
  }
};
