/*
 * Registers a component that carries a summary and nothing else.
 */
#include "game/mechanisms/MagnetCallBack.h"

#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(MagnetCallBack);

void MagnetCallBack::Describe(ClassBuilder& t) { t.Summary("A marker for the magnets' callers, without behaviour."); }
