/*
 * Registers MenuHooks with the run statics; its ResetForNewRun empties the slot.
 */
#include "game/menus/MenuHooks.h"

#include "engine/core/RunStatics.h"

HOLESHOT_RUN_STATICS(MenuHooks);
