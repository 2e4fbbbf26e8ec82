/*
 * Hands the reflector each widget reference under its member's own name, so renaming a member
 * alone leaves the reflected name as it was.
 */
#include "game/menus/Options.h"

#include "engine/core/Reflector.h"
#include "engine/ui/Toggle.h"

void Options::Reflect(Reflector& r) {
  r.Field("ScrollSound", ScrollSound);
  r.Field("ScrollMusic", ScrollMusic);
  r.Field("ToggleTooltips", ToggleTooltips);
  r.Field("ToggleAllowTimeAds", ToggleAllowTimeAds);
  r.Field("ToggleFullScreen", ToggleFullScreen);
  r.Field("ResetConfirm", ResetConfirm);
}
