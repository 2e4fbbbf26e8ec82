#pragma once
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

class BuildList;
class Scene;

/// Checks of a scene's layout that a game registers with `holeshot check`: a scene that loads can
/// still be unfair in play (a pull that reaches a wall, holes too close for their coins). Each rule
/// sees the scene built but not started and adds one warning line per fault, naming the file and
/// the objects.
class ContentRules final {
 public:
  /// What a rule looks at: the built scene, its file as messages show it, and the build list.
  struct Subject {
    const Scene& scene;
    const std::string& file;
    const BuildList& buildList;
  };
  using Rule = void (*)(const Subject& subject, std::vector<std::string>& warnings);

  static bool Add(Rule rule);
  /// Runs every registered rule over one scene.
  static void Run(const Subject& subject, std::vector<std::string>& warnings);

 private:
  static std::vector<Rule>& Rules();
};

/// Registers a content rule; put it in the source file of the class that holds the rule.
#define HOLESHOT_CONTENT_RULE(fn) \
  static const bool HOLESHOT_REG_CAT(content_rule_registered_, __LINE__) = ContentRules::Add(fn)
