#pragma once
#include <functional>
#include <vector>

#include "game/level/BoxHandTempo.h"

class Component;

/// Calls of the level driver and the level rules into props that are not built yet. Each slot
/// names the class it waits for; that class fills the slot until it lands, and then the caller
/// calls it directly. An empty slot skips the step, as a missing optional object does.
struct LevelHooks final {
  /// Waits for `MultiBallPushDetector`: its `DoCheckForMultiPushPossible()`.
  static inline std::function<bool(Component& multiPush)> multiPushPossible;
  /// Waits for `PlayerManipulatedSnails`: its `enableBigBallPushing()`.
  static inline std::function<void(Component& snails)> enableBigBallPushing;
  /// Waits for `tooltipEvent`: its `ShowEndGameTooltip()`.
  static inline std::function<void()> showEndGameTooltip;
  /// Waits for `PlaneObj`: its static `ResetActivationPlaneCounter()`.
  static inline std::function<void()> resetActivationPlaneCounter;

  /// Waits for `BoxHand`: its `WaitDelay`, `animTime_speed` and `PowerSideAdd`, read.
  static inline std::function<BoxHandTempo(Component& boxHand)> boxHandTempo;
  /// Waits for `BoxHand`: its `WaitDelay`, `animTime_speed` and `PowerSideAdd`, written.
  static inline std::function<void(Component& boxHand, BoxHandTempo tempo)> setBoxHandTempo;
  /// Waits for `BoxHand`: subscribes to its `onPushActedCallback` and `onWinActedCallback`.
  static inline std::function<void(Component& boxHand, std::function<void()> onPushActed,
                                   std::function<void()> onWinActed)>
      subscribeBoxHand;
  /// Waits for `BoxHand`: every box hand of the scene marked `levelVelocityMainBoxHand`.
  static inline std::function<std::vector<Component*>()> mainBoxHands;
  /// Waits for `BoxHand`: its static `prevCollisionTimer`, game time of the latest box-hand collision.
  static inline std::function<float()> lastBoxHandCollisionTime;

  /// Empties every slot.
  static void ResetForNewRun() {
    multiPushPossible = nullptr;
    enableBigBallPushing = nullptr;
    showEndGameTooltip = nullptr;
    resetActivationPlaneCounter = nullptr;
    boxHandTempo = nullptr;
    setBoxHandTempo = nullptr;
    subscribeBoxHand = nullptr;
    mainBoxHands = nullptr;
    lastBoxHandCollisionTime = nullptr;
  }
};
