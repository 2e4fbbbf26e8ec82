#include "engine/input/InputModule.h"

#include "engine/input/Input.h"

InputModule::InputModule() { Input::Reset(); }
InputModule::~InputModule() { Input::Reset(); }
void InputModule::BeginFrame() { Input::BeginFrame(); }
