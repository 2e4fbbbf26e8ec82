#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class BaseHoleObject;
class Rigidbody2D;

/// A small ball of a multi-ball level (tagged "PyramidBalls"). It settles (no gravity, layer 9,
/// a little drag) once something throws it upwards, and a hit by the player's ball near a hole
/// nudges it towards that hole.
class Miniballs final : public Component {
 public:
  /// The small ball's body (designer).
  Ref<Rigidbody2D> rb;
  /// A decorative small ball that floats from the start (designer).
  bool isDummy = false;
  /// Half the radius, in world units, within which a hole counts as near.
  float ClosestRadius = 2.3f;
  /// Radius, in world units, of the small ball's group.
  float RadiusGroupSearch = 2.7f;
  /// The group found by the latest nudge, this ball included.
  std::vector<Ref<Miniballs>> ClosestBallList;
  /// Mean distance from each member of the group to its nearest member; each member's nearest is
  /// itself, so it is 0.
  float BallGroupAverageDistance = 0.f;

  /// Drag a settled or hit small ball takes.
  static constexpr float kSettledDrag = 0.08f;
  /// The physics layer of settled small balls.
  static constexpr int kSettledLayer = 9;

  /// Finds the group (`ClosestBallList`) and returns the mean position of its members.
  Vec2 GetAllSpheresBound();
  /// Gravity off, layer 9, drag 0.08 after 2 s, no more collisions with the "PyramidGround" object.
  void Settle();
  /// The hole nearest to this ball among those closer than 2 × `ClosestRadius`, or null.
  BaseHoleObject* NearestHole() const;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Rigidbody2D* Body() const;
  void IgnoreGround(Collider2D& ground);
  Routine DelayedDrag();
  Routine NudgeTowards(Ref<BaseHoleObject> hole, Ref<Rigidbody2D> playerBall);
};
