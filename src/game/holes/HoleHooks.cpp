/*
 * Registers the hole hooks' static slots with the run statics.
 */
#include "game/holes/HoleHooks.h"

#include "engine/core/RunStatics.h"

HOLESHOT_RUN_STATICS(HoleHooks);
