/*
 * Keeps the registered content rules and runs them in order of registration.
 */
#include "engine/app/ContentRules.h"

#include "engine/render/Camera.h"

// Rules register during static initialisation, in no fixed order across source files. A local
// static exists from its first use, so none comes too early.
std::vector<ContentRules::Rule>& ContentRules::Rules() {
  static std::vector<Rule> rules;
  return rules;
}

bool ContentRules::Add(Rule rule) {
  if (rule) Rules().push_back(rule);
  return true;
}

void ContentRules::Run(const Subject& subject, std::vector<std::string>& warnings) {
  for (Rule rule : Rules()) rule(subject, warnings);
}

std::string ContentRules::Named(const GameObject& object) {
  return "\"" + object.name() + "\"" + (object.sceneId.empty() ? "" : " (#" + object.sceneId + ")");
}

const Camera* ContentRules::MainCamera(const Scene& scene) {
  for (const Camera* camera : AllOf<Camera>(scene))
    if (camera->gameObject().tag() == "MainCamera") return camera;
  return nullptr;
}
