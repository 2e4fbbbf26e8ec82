#pragma once
#include <string>
#include <vector>

#include "engine/app/ContentRules.h"

class GameObject;
struct Vec2;

/// A content rule of `holeshot check`: the whole pull circle of each catapult (the longest pull
/// around its hook, plus the ball's radius) must stay inside the field and the view. A pull that
/// reaches a wall puts the ball inside it, where the aiming path vanishes and the released ball
/// leaves the field.
class CatapultPullCheck final {
 public:
  static void Run(const ContentRules::Subject& subject, std::vector<std::string>& warnings);
  /// Distance from a point to the nearest point of a solid collider's shape (0 inside it), or a
  /// negative value when the object has no solid collider; world units.
  static float DistanceToSolid(const GameObject& object, Vec2 point);
};
