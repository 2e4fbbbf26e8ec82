/*
 * Exposes the main menu's hint object and its sound and music switch objects to the reflector by
 * name.
 */
#include "game/menus/MainMenu.h"

#include "engine/core/Reflector.h"

void MainMenu::Reflect(Reflector& r) {
  r.Field("TurnTooltip", TurnTooltip);
  r.Field("ButSound", ButSound);
  r.Field("ButMusic", ButMusic);
  r.Field("ButSoundEnabled", ButSoundEnabled);
  r.Field("ButSoundDisabled", ButSoundDisabled);
  r.Field("ButMusicEnabled", ButMusicEnabled);
  r.Field("ButMusicDisabled", ButMusicDisabled);
}
