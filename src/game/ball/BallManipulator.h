#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;

/// A deflector: a player's ball that hits it head-on leaves towards the level's columns
/// (`CollisionColumnsTarget::GetCollisionDir`), and, when the designer names an object, its path
/// is bent halfway towards that object.
class BallManipulator final : public Component {
 public:
  /// The object the ball is bent towards; none leaves only the column rule.
  Ref<GameObject> TargetDirToCollide;

  void OnCollisionEnter2D(Collision2D& col) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
