#pragma once
#include <string>
#include <vector>

#include "engine/app/ContentRules.h"

/// A content rule of `holeshot check`: the level list of each menu (its level-list template) names
/// the levels of the build list, every scene after the start scene once and in order. A level
/// missing from it gets no button in the level select and plays as "level 1".
class LevelListCheck final {
 public:
  static void Run(const ContentRules::Subject& subject, std::vector<std::string>& warnings);
};
