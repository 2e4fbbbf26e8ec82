/*
 * Writes the build indices into the level-list template on Awake, using ListOf, which
 * LevelListCheck also calls so that both agree on the format.
 */
#include "game/menus/LevelListFromBuild.h"

#include "engine/core/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

HOLESHOT_COMPONENT(LevelListFromBuild);

std::string LevelListFromBuild::ListOf(const BuildList& list, int firstLevel) {
  std::string text;
  // A negative firstLevel starts at 0, and one at or past the scene count gives an empty text.
  for (int index = std::max(firstLevel, 0); index < list.count(); ++index)
    text += (text.empty() ? "" : "\n") + std::to_string(index);
  return text;
}

void LevelListFromBuild::Awake() {
  Engine* engine = Engine::Current();
  // Without an engine or a template nothing is written.
  if (engine && levelList) levelList->text = ListOf(engine->buildList(), firstLevel);
}

void LevelListFromBuild::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("levelList", levelList);
  r.Field("firstLevel", firstLevel);
}

void LevelListFromBuild::Describe(ClassBuilder& t) {
  t.Summary(
      "Fills the level-list template it names with the build indices from firstLevel on: the level list follows the "
      "build list.");
}
