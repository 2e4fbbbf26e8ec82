#pragma once
#include <string>

class Reflector;

/// One line of a level's score list: the player's name and the points.
class ScoreEntry final {
 public:
  std::string name;
  int score = 0;

  void Reflect(Reflector& r);
  bool operator==(const ScoreEntry&) const = default;
};
