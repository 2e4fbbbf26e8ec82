/*
 * Lets the first contact with an object tagged FriendTrain break the stone: the contact sets a
 * flag, and a delayed routine puts a puff in the stone's place and destroys it.
 */
#include "game/hazards/DestroyedTrainStone.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "game/hazards/SwitchedParticle.h"

HOLESHOT_COMPONENT(DestroyedTrainStone);

void DestroyedTrainStone::OnCollisionEnter2D(Collision2D& collision) {
  // The train's several colliders touch it in turn: the stone breaks once.
  if (hit_ || !collision.gameObject().CompareTag("FriendTrain")) return;
  hit_ = true;
  StartRoutine(DelayedDestroy());
}

Routine DestroyedTrainStone::DelayedDestroy() {
  co_await Seconds(kBreakDelay);
  // The puff comes before the destroy call because it takes over the stone's position and
  // rotation.
  if (GameObject* puff = SwitchedParticle::PuffAt(transform().position()))
    puff->transform().SetRotation(transform().rotation());
  Object::Destroy(&gameObject());
}

void DestroyedTrainStone::Describe(ClassBuilder& t) {
  t.Summary("A stone that the friendly train breaks by running into it.");
}
