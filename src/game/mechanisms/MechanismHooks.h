#pragma once
#include <functional>

class GameObject;

/// Calls the mechanisms make into props built elsewhere in the game. Each slot names the operation
/// it stands for; the owner of that operation fills it in when it registers. An empty slot skips
/// the step that needs it, as a missing optional object does.
struct MechanismHooks final {
  /// `AutoMagnetObj.DisableAppear()`: automatic magnets stop appearing for the rest of the level.
  static inline std::function<void()> disableAutoMagnetAppear;
  /// `ApearedGate.IsGateTouchedStatic`: the player is touching an appearing gate.
  static inline std::function<bool()> isGateTouched;
  /// Whether the object is a placed big ball of the scene (it carries `ManipulatedBall`).
  static inline std::function<bool(GameObject&)> isPlacedBigBall;

  /// `ManipulatedBall.DestroyByFire()` of the placed big ball on the object.
  static inline std::function<void(GameObject&)> burnPlacedBigBall;

  /// Asks `isPlacedBigBall`; false while the slot is empty.
  static bool IsPlacedBigBall(GameObject& object) { return isPlacedBigBall && isPlacedBigBall(object); }

  /// Empties every slot (a test's clean start).
  static void Reset();
};
