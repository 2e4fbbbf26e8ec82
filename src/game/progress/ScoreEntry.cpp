/*
 * Exposes an entry's name and score to the reflector.
 */
#include "game/progress/ScoreEntry.h"

#include "engine/core/Reflector.h"

void ScoreEntry::Reflect(Reflector& r) {
  r.Field("name", name);
  r.Field("score", score);
}
