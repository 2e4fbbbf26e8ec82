#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MainPlayer;
class SwitchedSprite;

/// A fire that burns in place: while it burns, a player's ball (or a placed big ball) touching
/// its trigger area is destroyed. It lights and goes out by one of five designer-chosen modes;
/// every ball release arms it (and, in one mode, sets it alight for the flight).
class FireEmiter final : public Component {
 public:
  enum class FireEmitterActivationType : std::int32_t {
    /// Lit at a throttled check after a released ball touched it; out after `activationPeriod`.
    defaultActivation = 0,
    /// Lit as the default; never goes out.
    ActivateAfterTriggered = 1,
    /// Dark and burning by its own timed cycle.
    RandomlyActivate = 2,
    /// Lit one frame after every release; out after `activationPeriod`, at the ball's first
    /// collision or when the push ends.
    FromStartPrepareActivate = 3,
    /// The default until the score reaches the level's fire limit, then the cycle for good.
    ActivationByPointsLimit = 4,
  };

  FireEmitterActivationType _activationType = FireEmitterActivationType::defaultActivation;
  /// The throttled check runs when more than 30 / rate seconds have passed since the last one.
  int UpdateClosestBallRate = 10;
  /// Seconds; a requested lighting waits this long after the previous check; in the cycle the
  /// base of the dark phase and the bound of its random part.
  float delayAfterActivate = 0.5f;
  /// Seconds of burning.
  float activationPeriod = 2.f;
  /// Weight of the random part of the cycle's dark phase.
  float delayPeriodRandomness = 0.1f;
  /// The fire picture, shown only while burning (its object is shown and hidden).
  Ref<SwitchedSprite> SWsprite;

  /// Seconds a ball that lit the fire must still be inside for that fire to burn it.
  static constexpr float delayTimeCollisionThreshold = 1.f;

  bool ThisActivated = false;
  bool ReqestActivated = false;
  bool AllowToDestroyPlayerBall = false;
  /// Fixed-step clock of the previous throttled check (the cycle's start in the cycle mode).
  float prevUpdateTimer = 0.f;
  /// Fixed-step clock of the last lighting or putting out.
  float prevUpdateTimer2 = 0.f;
  /// Random part of the cycle's dark phase, in [0, `delayAfterActivate`].
  float CurrentDelayConstant = 0.f;
  /// Frame clock of the latest contact that asked for lighting.
  float timeAfterCollision = 0.f;
  /// That contact has not been followed by an exit from the area.
  bool collidedState = false;
  FireEmitterActivationType _activationTypeSelected = FireEmitterActivationType::defaultActivation;
  Ref<MainPlayer> PlayerPushInstance;
  /// Emitters created in the scene; back to 0 whenever any emitter is destroyed.
  static inline int innerActivationCounter = 0;

  static bool IsZeroEmittersCreated() { return innerActivationCounter <= 0; }
  /// The mode the emitter was created with.
  FireEmitterActivationType ActivationType() const { return _activationTypeSelected; }
  bool checkTooltipConditions() const { return ThisActivated; }
  /// Push event: arms the emitter until the launcher holds its next ball.
  void WaitForFirstStartPlayerBall();
  /// Push event of the launch-burst mode: burns for the flight.
  void DeactivateEmiterByCollision();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
  /// The counter at launch.
  static void ResetForNewRun();

 private:
  void RunCycle(float now);
  void ThrottledCheck(float now);
  void Light(float now);
  void PutOut(float now);
  void ShowFire(bool shown);
  void Entered(Collider2D& other);
  void DrawDelay();
  Routine WatchForPlayerBallStarted();
  Routine WatchForFirstCollisionOrDelay();
  Routine HandleCollidedObject(Ref<Collider2D> collider);
  Routine DelayedDestroyPlayerManipulatedBall(Ref<Collider2D> collider);

  RoutineHandle arming_;
  RoutineHandle burst_;
  /// The trigger waits, by collider, so that a new wait for one replaces its old one.
  std::vector<std::pair<Ref<Collider2D>, RoutineHandle>> triggerWaits_;
};
