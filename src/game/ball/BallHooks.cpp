/*
 * Puts the ball's hook slots among the values reset for a new run.
 */
#include "game/ball/BallHooks.h"

#include "engine/core/RunStatics.h"

HOLESHOT_RUN_STATICS(BallHooks);
