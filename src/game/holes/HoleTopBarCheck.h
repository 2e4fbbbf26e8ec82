#pragma once
#include <string>
#include <vector>

#include "engine/app/ContentRules.h"

/// A content rule of `holeshot check`: every hole lies below the HUD's top bar wherever the camera can
/// go, since a hole drawn under the score and the clock cannot be aimed at.
class HoleTopBarCheck final {
 public:
  static void Run(const ContentRules::Subject& subject, std::vector<std::string>& warnings);
  /// How deep the HUD's top-anchored elements reach into a view of the given height, in world units.
  static float BarDepth(const GameObject& hud, float viewHeight);
};
