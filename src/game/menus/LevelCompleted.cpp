/*
 * Exposes the score text and the name input to the reflector.
 */
#include "game/menus/LevelCompleted.h"

#include "engine/core/Reflector.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

void LevelCompleted::Reflect(Reflector& r) {
  r.Field("Points", Points);
  r.Field("TextInput", TextInput);
}
