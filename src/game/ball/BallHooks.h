#pragma once
#include <functional>

class GameObject;

/// Calls the ball and the catapult make into props built elsewhere in the game. Each slot names
/// the operation it stands for; the owner of that operation fills it in when it registers. An
/// empty slot skips the step that needs it, as a missing optional object does.
struct BallHooks final {
  /// Looks up the scene's plane bonus object `PlaneObj`: its scene object, null when the level has none.
  static inline std::function<GameObject*()> findPlaneObject;
  /// The fire emitters' static count of created emitters.
  static inline std::function<int()> createdFireEmitters;
  /// `SwitchedParticle.SWsmoke`: the shared smoke puff template, null while there is none.
  static inline std::function<GameObject*()> smokeTemplate;

  /// Empties every slot (a test's clean start).
  static void Reset();
};
