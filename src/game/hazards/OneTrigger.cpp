/*
 * Forwards trigger and collision callbacks from the object it sits on to the component in mover,
 * through the OnetriggerBase interface. Trigger callbacks first record this object in the shared
 * InnerSender, so the receiver can ask which area is calling; a contact without a usable receiver
 * is dropped.
 */
#include "game/hazards/OneTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "game/ball/MultiballLevelSideCollider.h"
#include "game/hazards/OnetriggerBase.h"
#include "game/holes/BaseHoleObject.h"
#include "game/mechanisms/BoxHand.h"
#include "game/mechanisms/CarHelperMover.h"

HOLESHOT_COMPONENT(OneTrigger);
HOLESHOT_RUN_STATICS(OneTrigger);

OnetriggerBase* OneTrigger::Receiver() const {
  Component* owner = mover.get();
  // The reference yields a plain component, so the cast finds the interface; a destroyed owner
  // gives null before the cast is tried.
  return owner && !owner->destroyed() ? dynamic_cast<OnetriggerBase*>(owner) : nullptr;
}

void OneTrigger::OnTriggerEnter2D(Collider2D& other) {
  InnerSender = &gameObject();
  if (OnetriggerBase* receiver = Receiver()) receiver->TriggerEnter2D(other);
}

void OneTrigger::OnTriggerExit2D(Collider2D& other) {
  InnerSender = &gameObject();
  if (OnetriggerBase* receiver = Receiver()) receiver->TriggerExit2D(other);
}

void OneTrigger::OnCollisionEnter2D(Collision2D& collision) {
  // InnerSender is not updated for collisions, so here it does not tell the receiver which area is
  // calling.
  if (OnetriggerBase* receiver = Receiver()) receiver->CollisionEnter2D(collision);
}

void OneTrigger::OnCollisionExit2D(Collision2D& collision) {
  if (OnetriggerBase* receiver = Receiver()) receiver->CollisionExit2D(collision);
}

void OneTrigger::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("mover", mover);
}

void OneTrigger::Describe(ClassBuilder& t) {
  t.Static("InnerSender", &OneTrigger::InnerSender)
      .StaticMethod("GetSender", &OneTrigger::GetSender)
      .Summary("Relays the contacts of a child area to the owner named by mover.");
}
