/*
 * Registers the enumerator names with the same numbers the header gives them.
 */
#include "game/menus/HudContainerType.h"

#include "engine/core/TypeRegistry.h"

HOLESHOT_ENUM(HudContainerType, {{"Standart", 0}, {"Up", 1}, {"NoPowerBar", 2}});
