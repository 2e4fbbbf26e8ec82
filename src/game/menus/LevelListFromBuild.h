#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BuildList;
class Text;

/// Fills a level-list template (the text a menu reads its level list from) from the build list
/// when it is created: one line per scene from `firstLevel` to the last, so every level added to
/// settings/build.json gets its button in the level select without editing the template.
class LevelListFromBuild final : public Component {
 public:
  /// The template it fills (designer); it may sit on a hidden object.
  Ref<Text> levelList;
  /// Build index of the first level; the scenes before it (the start scene) are not levels.
  int firstLevel = 1;

  /// The template's text for a build list: the build indices from firstLevel up, one per line.
  static std::string ListOf(const BuildList& list, int firstLevel);

  void Awake() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
