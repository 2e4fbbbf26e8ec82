#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HingeJoint2D;
class Rigidbody2D;

/// Pins a close ball to the magnet's body for a moment with a hinge joint.
class AutoMagnetHinge final : public Component {
 public:
  /// A hinge on the magnet's body, disabled while nothing is pinned.
  Ref<HingeJoint2D> Hinge;

  /// Connects the hinge to the ball and enables it when the two bodies are nearer than
  /// minMagnitudeToActivateHinge (world units); the pin is let go after time seconds.
  void DoStartMagnetHinge(float time, Rigidbody2D* ballBody, float minMagnitudeToActivateHinge);
  /// Lets the pin go at once.
  void DoDisableHinge();

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine ReleaseLater(float time);
  RoutineHandle release_;
};
