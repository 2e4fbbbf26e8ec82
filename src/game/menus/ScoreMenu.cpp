/*
 * Exposes the score list's references to the reflector under their member names.
 */
#include "game/menus/ScoreMenu.h"

#include "engine/core/Reflector.h"
#include "engine/ui/Text.h"

void ScoreMenu::Reflect(Reflector& r) {
  r.Field("ContentParent", ContentParent);
  r.Field("ScoreItemTemplate", ScoreItemTemplate);
  r.Field("LevelTitle", LevelTitle);
}
