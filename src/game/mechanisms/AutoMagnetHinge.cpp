/*
 * Hinges a nearby ball to the magnet's body and lets it go after a set time. DoStartMagnetHinge
 * connects and enables the joint, then starts ReleaseLater, whose handle DoDisableHinge also stops
 * when it lets go early.
 */
#include "game/mechanisms/AutoMagnetHinge.h"

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

HOLESHOT_COMPONENT(AutoMagnetHinge);

void AutoMagnetHinge::DoStartMagnetHinge(float time, Rigidbody2D* ballBody, float minMagnitudeToActivateHinge) {
  HingeJoint2D* hinge = Hinge.get();
  if (!hinge || !ballBody) return;
  Rigidbody2D* own = hinge->GetComponent<Rigidbody2D>();
  Vec2 magnet = own ? own->position() : Vec2(hinge->transform().position());
  if (Vec2::Distance(magnet, ballBody->position()) >= minMagnitudeToActivateHinge) return;
  hinge->connectedBody = ballBody;
  hinge->SetEnabled(true);
  // The timer of an earlier pin has to go, or it would cut the new hold short: with 2 s pins at 0
  // s and 1 s, release comes at 3 s, not 2 s.
  StopRoutine(release_);
  release_ = StartRoutine(ReleaseLater(time));
}

Routine AutoMagnetHinge::ReleaseLater(float time) {
  co_await Seconds(time);
  if (HingeJoint2D* hinge = Hinge.get()) hinge->SetEnabled(false);
}

void AutoMagnetHinge::DoDisableHinge() {
  StopRoutine(release_);
  if (HingeJoint2D* hinge = Hinge.get()) hinge->SetEnabled(false);
}

void AutoMagnetHinge::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("Hinge", Hinge);
}

void AutoMagnetHinge::Describe(ClassBuilder& t) {
  t.Method("DoDisableHinge", &AutoMagnetHinge::DoDisableHinge)
      .Summary("Pins a close ball to the magnet's body with a hinge for a moment.");
}
