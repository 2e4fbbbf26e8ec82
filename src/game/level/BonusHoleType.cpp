/*
 * Pairs each bonus kind's name with its enumerator's number.
 */
#include "game/level/BonusHoleType.h"

#include "engine/core/TypeDesc.h"

HOLESHOT_ENUM(BonusHoleType, {{"None", 0}, {"Plane", 1}, {"RopeBridge", 2}, {"TravolatorSide", 3}, {"BigBall", 4}});
