/*
 * Warns of holes placed so close together that a container could pick the wrong one. It compares
 * the holes of a scene pair by pair and adds one line per offending pair.
 */
#include "game/holes/HoleSpacingCheck.h"

#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/holes/BaseHoleObject.h"
#include "game/holes/HoleReplancmentItem.h"

HOLESHOT_CONTENT_RULE(&HoleSpacingCheck::Run);

void HoleSpacingCheck::Run(const ContentRules::Subject& subject, std::vector<std::string>& warnings) {
  // Read from a default-constructed container, so the rule follows any change to its radius.
  const float closest = HoleReplancmentItem().ClosestRadius;
  const std::vector<BaseHoleObject*> holes = ContentRules::AllOf<BaseHoleObject>(subject.scene);
  for (std::size_t i = 0; i < holes.size(); ++i)
    for (std::size_t j = i + 1; j < holes.size(); ++j) {
      float d = Vec2::Distance(holes[i]->transform().position(), holes[j]->transform().position());
      // Exactly 1.5 apart passes, matching the container's strict comparison.
      if (d >= closest) continue;
      std::ostringstream line;
      line << subject.file << ": holes " << ContentRules::Named(holes[i]->gameObject()) << " and "
           << ContentRules::Named(holes[j]->gameObject()) << " are " << std::fixed << std::setprecision(2) << d
           << " apart, closer than " << closest << ": a hole's coin would show its neighbour's kind";
      warnings.push_back(line.str());
    }
}
