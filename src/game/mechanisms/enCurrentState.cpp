/*
 * Registers the magnet's appearance states under the names and numbers of the enum.
 */
#include "game/mechanisms/enCurrentState.h"

#include "engine/core/TypeDesc.h"

HOLESHOT_ENUM(enCurrentState, {{"hide", 0}, {"show", 1}, {"preparing", 2}, {"activative", 3}, {"fade", 4}});
