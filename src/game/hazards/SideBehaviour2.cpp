/*
 * Registers the left-hand recorder; the recording itself is inherited, with RecordedState
 * selecting the list.
 */
#include "game/hazards/SideBehaviour2.h"

#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(SideBehaviour2);

void SideBehaviour2::Describe(ClassBuilder& t) {
  t.Summary("Records the left-hand pictures of a box's tilt animation into SideBehaviour::LeftSprites.");
}
