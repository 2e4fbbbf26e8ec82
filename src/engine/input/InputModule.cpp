#include "engine/input/InputModule.h"

#include "engine/input/Input.h"

InputModule::InputModule() {
  Input::Reset();
  // The window loop reads the other events itself; the wheel is seen here as SDL queues it.
  SDL_AddEventWatch(&InputModule::OnEvent, this);
}

InputModule::~InputModule() {
  SDL_DelEventWatch(&InputModule::OnEvent, this);
  Input::Reset();
}

void InputModule::BeginFrame() { Input::BeginFrame(); }

bool InputModule::Translate(const SDL_Event& e) {
  if (e.type != SDL_MOUSEWHEEL) return false;
  Vec2 lines{e.wheel.preciseX, e.wheel.preciseY};
  // "Natural" scrolling reports the wheel turned the other way round.
  if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = lines * -1.f;
  Input::QueueScroll(lines);
  return true;
}

int InputModule::OnEvent(void*, SDL_Event* event) {
  if (event) Translate(*event);
  return 1;
}
