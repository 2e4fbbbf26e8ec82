/*
 * Clears the hiding flag that SnailHideBehaviour sets, on exit from the hooked state, through the
 * Mover_animator beside the animator; without that component nothing happens.
 */
#include "game/hazards/SnailShowBehaviour.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "game/mechanisms/Mover_animator.h"

HOLESHOT_COMPONENT(SnailShowBehaviour);

void SnailShowBehaviour::OnStateExit(Animator& animator, const std::string&) {
  if (Mover_animator* snail = animator.GetComponent<Mover_animator>()) snail->SetHiddingAnimationState(false);
}

void SnailShowBehaviour::Describe(ClassBuilder& t) {
  t.Summary("A snail animation state hook: leaving the show state ends the snail's hiding.");
}
