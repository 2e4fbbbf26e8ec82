#pragma once
#include <SDL2/SDL.h>

#include "engine/core/EngineModule.h"

/// Applies the queued input events at the start of every frame, and takes the mouse wheel from
/// SDL as its events arrive.
class InputModule final : public EngineModule {
 public:
  InputModule();
  ~InputModule() override;
  void BeginFrame() override;

  /// Queues a wheel event as lines (+y away from the user, whichever way the system scrolls);
  /// other events are left alone. Returns true when the event was a wheel event.
  static bool Translate(const SDL_Event& event);

 private:
  static int OnEvent(void* self, SDL_Event* event);
};
