/*
 * Sets the hiding flag on the Mover_animator beside the animator, both on entry and on every
 * update of the hooked state; without that component nothing happens.
 */
#include "game/hazards/SnailHideBehaviour.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "game/mechanisms/Mover_animator.h"

HOLESHOT_COMPONENT(SnailHideBehaviour);

namespace {
void MarkHidding(Animator& animator) {
  if (Mover_animator* snail = animator.GetComponent<Mover_animator>()) snail->SetHiddingAnimationState(true);
}
}  // namespace

void SnailHideBehaviour::OnStateEnter(Animator& animator, const std::string&) { MarkHidding(animator); }

// Repeating the mark restores it if SnailShowBehaviour's exit clears it after this state was
// entered.
void SnailHideBehaviour::OnStateUpdate(Animator& animator, const std::string&) { MarkHidding(animator); }

void SnailHideBehaviour::Describe(ClassBuilder& t) {
  t.Summary("A snail animation state hook: the hide state marks the snail as hiding.");
}
