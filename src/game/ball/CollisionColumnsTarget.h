#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class Collision2D;
class Rigidbody2D;

/// A column that a deflected ball is turned towards. All columns of a level share one rule,
/// `GetCollisionDir`: a body that hits a deflector (or an appearing gate) leaves towards the column
/// it is heading for, bent by that column's strength.
class CollisionColumnsTarget final : public Component {
 public:
  /// How strongly a ball is turned towards this column, 0..1.
  float columnMagnitude = 0.5f;
  /// A column that is never chosen while this one is the nearest to the body.
  Ref<CollisionColumnsTarget> DoDisableOtherColumns;

  /// The redirected velocity of the body of the collision (the other side): unchanged when no
  /// column lies ahead of it.
  static Vec2 GetCollisionDir(const Collision2D& col);
  /// The same rule for a body.
  static Vec2 GetCollisionDir(const Rigidbody2D& body);

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
