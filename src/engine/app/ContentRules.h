#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

class BuildList;
class Camera;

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

  /// Every component of type T on the scene's active objects, in scene order.
  template <class T>
  static std::vector<T*> AllOf(const Scene& scene) {
    std::vector<T*> out;
    for (const auto& root : scene.roots())
      for (T* c : root->GetComponentsInChildren<T>()) out.push_back(c);
    return out;
  }
  template <class T>
  static T* FirstOf(const Scene& scene) {
    for (const auto& root : scene.roots())
      if (T* c = root->template GetComponentInChildren<T>()) return c;
    return nullptr;
  }
  /// The camera the player looks through: the first tagged "MainCamera".
  static const Camera* MainCamera(const Scene& scene);
  /// An object as warnings name it: its name in quotes, and its scene id if it has one.
  static std::string Named(const GameObject& object);

 private:
  static std::vector<Rule>& Rules();
};

/// Registers a content rule; put it in the source file of the class that holds the rule.
#define HOLESHOT_CONTENT_RULE(fn) \
  static const bool HOLESHOT_REG_CAT(content_rule_registered_, __LINE__) = ContentRules::Add(fn)
