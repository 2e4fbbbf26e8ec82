/*
 * Switches a whole group of magnet buttons off when the player's ball enters the trigger and on
 * again when it leaves.
 */
#include "game/mechanisms/MagnetGroupButtonsActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/mechanisms/MagnetBut.h"

HOLESHOT_COMPONENT(MagnetGroupButtonsActivator);

void MagnetGroupButtonsActivator::OnTriggerEnter2D(Collider2D& other) {
  if (other.CompareTag("PlayerBall")) SetButtons(false);
}

void MagnetGroupButtonsActivator::OnTriggerExit2D(Collider2D& other) {
  if (other.CompareTag("PlayerBall")) SetButtons(true);
}

void MagnetGroupButtonsActivator::SetButtons(bool enabled) {
  // ChangeState sets both the look and the enabled flag, so leaving the area also enables a listed
  // button that was set up as disabled. Empty entries are skipped.
  for (const Ref<MagnetBut>& button : MagnetButtons)
    if (button) button->ChangeState(enabled);
}

void MagnetGroupButtonsActivator::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("MagnetButtons", MagnetButtons);
}

void MagnetGroupButtonsActivator::Describe(ClassBuilder& t) {
  t.Summary("Greys out a group of magnet buttons while the ball is inside its trigger.");
}
