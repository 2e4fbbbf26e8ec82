#pragma once
#include <string>

class Engine;

/// A fingerprint of the game's state: the pose and velocity of every live body in scene order,
/// the score and the level clock, and the frame count. Two runs that went the same way print the
/// same hash; a run that differed in one input almost always does not.
class StateHash final {
 public:
  static std::string Of(Engine& engine);
};
