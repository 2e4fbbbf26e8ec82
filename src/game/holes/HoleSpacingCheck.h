#pragma once
#include <string>
#include <vector>

#include "engine/app/ContentRules.h"

/// A content rule of `holeshot check`: no two holes closer than a hole container's
/// `ClosestRadius`. A container takes the first hole of the scene within that distance, so the coin
/// of one of two close holes would show its neighbour's kind.
class HoleSpacingCheck final {
 public:
  static void Run(const ContentRules::Subject& subject, std::vector<std::string>& warnings);
};
