#pragma once
#include "game/hazards/HelperObject.h"
#include "game/hazards/OnetriggerBase.h"

class Rigidbody2D;

/// A car on a rail, started by a lever (a helper whose `AssignedHelper` is the car). The car
/// object is an anchor that moves along the rail; the visible, colliding car is a separate body
/// (`DynamicsObject`) that a spring-like force pulls after the anchor until the destination is
/// reached. A hit by the player's ball cancels the pull for the run and throws the body back.
class CarHelperMover final : public HelperObject, public OnetriggerBase {
 public:
  // --- designer ---
  /// The car's body: an object with a rigid body and a box collider.
  Ref<GameObject> DynamicsObject;
  /// Strength of the pull towards the anchor, per world unit of distance.
  float force_strength = 10.f;
  /// Horizontal speed, world units per second, at or below which the body may stop.
  float MinSpeedValToStop = 0.1f;

  // --- run-time ---
  /// The rigid body of `DynamicsObject`.
  Ref<Rigidbody2D> BallRigidBody;
  /// The anchor's y and x when the run began.
  float oldYposObj = 0.f;
  float oldXPos = 0.f;
  /// x of the destination.
  float targetPos = 0.f;
  /// The player's ball hit the car during this run.
  bool move_cancelled = false;
  /// The force run is in progress.
  bool forceRunning = false;

  /// Linear drag of the body while it is pulled, and once it has passed the destination.
  static constexpr float kPullDrag = 0.1f;
  static constexpr float kArrivedDrag = 1.2f;

  void KickActivateThis() override;

  void Start() override;
  void Update() override;
  void CollisionEnter2D(Collision2D& col) override;
  void CollisionExit2D(Collision2D&) override {}
  void TriggerEnter2D(Collider2D&) override {}
  void TriggerExit2D(Collider2D&) override {}
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void HoldBodyAtAnchor();
  void Pull();
  Routine ForceRun();

  RoutineHandle force_;
};
