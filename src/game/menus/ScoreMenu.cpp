#include "game/menus/ScoreMenu.h"

#include "engine/core/Reflector.h"

void ScoreMenu::Reflect(Reflector& r) {
  r.Field("ContentParent", ContentParent);
  r.Field("ScoreItemTemplate", ScoreItemTemplate);
}
