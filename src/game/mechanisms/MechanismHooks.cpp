/*
 * Registers MechanismHooks for the reset that empties its slots between runs.
 */
#include "game/mechanisms/MechanismHooks.h"

#include "engine/core/RunStatics.h"

HOLESHOT_RUN_STATICS(MechanismHooks);
