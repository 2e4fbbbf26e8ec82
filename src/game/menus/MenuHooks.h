#pragma once
#include <functional>

/// Calls of the menus and the HUD into props that are not built yet. Each slot names the class it
/// waits for; an empty slot skips the step, as a missing optional object does.
struct MenuHooks final {
  /// Waits for `ElectroforBehaviour`: its `ShowElectrofor`.
  static inline std::function<bool()> showElectrofor;

  /// Empties every slot.
  static void ResetForNewRun() { showElectrofor = nullptr; }
};
