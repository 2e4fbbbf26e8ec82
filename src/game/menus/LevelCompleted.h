#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Reflector;
class Text;
class InputField;

/// Level-complete widgets: the level score and the name input for the score list.
struct LevelCompleted final {
  Ref<Text> Points;
  /// One line; keeps ",", "." and line feeds out (they separate the stored score list).
  Ref<InputField> TextInput;

  void Reflect(Reflector& r);
};
