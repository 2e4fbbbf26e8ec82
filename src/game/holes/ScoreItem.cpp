/*
 * Turns a rank into the award icon of a best-scores row and exposes the row's references to
 * reflection.
 */
#include "game/holes/ScoreItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

HOLESHOT_COMPONENT(ScoreItem);

void ScoreItem::ChangeAwardIcon(int AwardIdx) {
  Image* icon = AwardIcon.get();
  if (!icon || AwardedSprite.empty()) return;
  // With three sprites `last` is 2: rank 5 shows sprite 2 and rank -1 sprite 0. The empty list
  // must be turned away first, or `last` would be -1.
  const int last = static_cast<int>(AwardedSprite.size()) - 1;
  icon->sprite = AwardedSprite[static_cast<std::size_t>(std::clamp(AwardIdx, 0, last))];
}

void ScoreItem::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("AwardIcon", AwardIcon);
  r.Field("AwardedSprite", AwardedSprite, FieldNames::Sprite);
  r.Field("ScoreText", ScoreText);
  r.Field("UserName", UserName);
}

void ScoreItem::Describe(ClassBuilder& t) {
  t.Method("ChangeAwardIcon", &ScoreItem::ChangeAwardIcon)
      .Summary("A best-scores row: award icon by rank, score and name.");
}
