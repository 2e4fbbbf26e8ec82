/*
 * Hands its animator one speed value at start and leaves the turning to it; without an assigned
 * animator nothing happens.
 */
#include "game/hazards/Rotor.h"

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"

HOLESHOT_COMPONENT(Rotor);

void Rotor::Start() {
  if (Animator* animator = anim.get()) animator->SetFloat("RotorSpeed", kStartSpeed);
}

void Rotor::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("anim", anim);
}

void Rotor::Describe(ClassBuilder& t) { t.Summary("A rotor: sets its animator's RotorSpeed to 0.5 at start."); }
