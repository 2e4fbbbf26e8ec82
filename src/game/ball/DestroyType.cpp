/*
 * Ties each enum value's name to its number in the header.
 */
#include "game/ball/DestroyType.h"

#include "engine/core/TypeDesc.h"

HOLESHOT_ENUM(DestroyType, {{"enDESTRUCTED", 0}, {"enEXPIRED", 1}, {"enGOAL", 2}});
