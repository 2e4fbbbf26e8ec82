#include "engine/app/Platform.h"

#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"

void Platform::Install(Engine& engine, const AppOptions&) { engine.AddModule(std::make_unique<InputModule>()); }
