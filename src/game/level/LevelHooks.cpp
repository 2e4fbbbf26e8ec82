#include "game/level/LevelHooks.h"

#include "engine/core/RunStatics.h"

HOLESHOT_RUN_STATICS(LevelHooks);
