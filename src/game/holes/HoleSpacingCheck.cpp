#include "game/holes/HoleSpacingCheck.h"

#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/holes/BaseHoleObject.h"
#include "game/holes/HoleReplancmentItem.h"

HOLESHOT_CONTENT_RULE(&HoleSpacingCheck::Run);

namespace {
std::string Named(const GameObject& object) {
  return "\"" + object.name() + "\"" + (object.sceneId.empty() ? "" : " (#" + object.sceneId + ")");
}
}  // namespace

void HoleSpacingCheck::Run(const ContentRules::Subject& subject, std::vector<std::string>& warnings) {
  const float closest = HoleReplancmentItem().ClosestRadius;
  std::vector<BaseHoleObject*> holes;
  for (const auto& root : subject.scene.roots())
    for (BaseHoleObject* hole : root->GetComponentsInChildren<BaseHoleObject>()) holes.push_back(hole);
  for (std::size_t i = 0; i < holes.size(); ++i)
    for (std::size_t j = i + 1; j < holes.size(); ++j) {
      float d = Vec2::Distance(holes[i]->transform().position(), holes[j]->transform().position());
      if (d >= closest) continue;
      std::ostringstream line;
      line << subject.file << ": holes " << Named(holes[i]->gameObject()) << " and " << Named(holes[j]->gameObject())
           << " are " << std::fixed << std::setprecision(2) << d << " apart, closer than " << closest
           << ": a hole's coin would show its neighbour's kind";
      warnings.push_back(line.str());
    }
}
