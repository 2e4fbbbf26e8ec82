#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Ball;
class GameObject;

/// The start flare: it blinks for a while after every release of the level's ball.
class StartObjectActions final : public Component {
 public:
  // --- designer ---
  /// The object that blinks.
  Ref<GameObject> StartObjectFlare;

  // --- fixed ---
  /// Seconds between two toggles of the flare.
  static constexpr float SwitchEffectRate = 1.f / 3.f;
  /// Seconds the flare blinks after a release.
  static constexpr float SwitchEffectDuration = 2.5f;

  // --- run-time ---
  /// Blinking time spent for the current ball, seconds.
  float innerTimerCounter = 0.f;
  /// The ball whose release it listens to.
  Ref<Ball> PointerToBall;

  void Update() override;
  /// The release handler: starts the blinking.
  void DoCreateEffectsAfterBallStart();
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine WatchForSpecialEffectsCreate();
};
