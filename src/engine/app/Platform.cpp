/*
 * Equips an engine with its input, render, UI, physics and audio modules, then sets up the hooks
 * through which the rest of the application reaches them.
 */
#include "engine/app/Platform.h"

#include <nlohmann/json.hpp>

#include "engine/app/DataDir.h"
#include "engine/app/WindowLoop.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"

void Platform::Install(Engine& engine, const AppOptions& options) {
  (void)options;
  // Order matters: each frame hook runs in this order (input, then UI before world pointer callbacks).
  engine.AddModule(std::make_unique<InputModule>());
  engine.AddModule(std::make_unique<RenderModule>(engine));
  engine.AddModule(std::make_unique<UIModule>());
  engine.AddModule(std::make_unique<PhysicsModule>(engine.contentDir()));
  engine.AddModule(std::make_unique<AudioModule>(
      AudioSettings{engine.contentDir(), DataDir::current, options.headless, options.audioCapture}));
  // A static shared by the whole process, so it is set again with each Install and does not belong
  // to one engine.
  Platform::takeSounds = &AudioModule::TakeSounds;
  WindowLoop::Install();
}
