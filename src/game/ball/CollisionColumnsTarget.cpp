/*
 * Works out the velocity of a deflected body from the columns present in the loaded scenes. The
 * column nearest to the body may rule out one other; among the rest that lie ahead, the closest is
 * chosen, with alignment deciding near ties. The velocity is then blended towards the chosen
 * column by its strength. Nothing is applied here: the caller sets the returned velocity.
 */
#include "game/ball/CollisionColumnsTarget.h"

#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

HOLESHOT_COMPONENT(CollisionColumnsTarget);

namespace {
// A column farther than this never counts, as the nearest one or as a target.
constexpr float kColumnsFarAway = 1000.f;
// A column must lie at most about 78 degrees off the body's heading.
constexpr float kMinAlignment = 0.2f;
// Two columns this close in distance are told apart by their alignment.
constexpr float kSameDistance = 0.3f;

Vec2 PositionOf(const CollisionColumnsTarget& column) {
  Vec3 p = column.transform().position();
  return {p.x, p.y};
}

// Direction plays no part here, so a column behind the body can be the nearest. Null means none
// within 1000 units.
const CollisionColumnsTarget* Nearest(const std::vector<CollisionColumnsTarget*>& columns, Vec2 from) {
  const CollisionColumnsTarget* nearest = nullptr;
  float best = kColumnsFarAway;
  for (const CollisionColumnsTarget* column : columns) {
    float dist = Vec2::Distance(PositionOf(*column), from);
    if (dist < best) {
      best = dist;
      nearest = column;
    }
  }
  return nearest;
}
}  // namespace

Vec2 CollisionColumnsTarget::GetCollisionDir(const Collision2D& col) {
  const Rigidbody2D* body = col.rigidbody();
  // Without a body there is no velocity to keep, so the result is zero.
  return body ? GetCollisionDir(*body) : Vec2::zero();
}

Vec2 CollisionColumnsTarget::GetCollisionDir(const Rigidbody2D& body) {
  Vec2 v = body.velocity();
  Vec2 d = Mathf::Unit(v);
  Vec2 from = body.position();
  std::vector<CollisionColumnsTarget*> columns = Object::FindObjectsOfType<CollisionColumnsTarget>();
  const CollisionColumnsTarget* nearest = Nearest(columns, from);
  const CollisionColumnsTarget* excluded = nearest ? nearest->DoDisableOtherColumns.get() : nullptr;
  const CollisionColumnsTarget* candidate = nullptr;
  float b = kColumnsFarAway;
  float c = 0.f;
  for (const CollisionColumnsTarget* column : columns) {
    Vec2 toColumn = PositionOf(*column) - from;
    float dist = toColumn.magnitude();
    float a = Vec2::Dot(d, Mathf::Unit(toColumn));
    // With the candidate at distance 5 and alignment 0.5, a column at 5.2 with alignment 0.9 takes
    // over, since the gap of 0.2 is under 0.3.
    bool closer = dist < b || (a > c && std::abs(b - dist) < kSameDistance);
    if (a > kMinAlignment && closer && nearest && column != excluded) {
      candidate = column;
      b = dist;
      c = a;
    }
  }
  if (!candidate) return v;
  Vec2 u = Mathf::Unit(PositionOf(*candidate) - from);
  float k = Mathf::Clamp01(candidate->columnMagnitude);
  // Strength 0 keeps v and 1 turns it fully at the same speed. In between, speed is lost: (4, 0)
  // with a column 60 degrees off and strength 0.5 gives about (3, 1.73), a speed of 3.46.
  return v + (u * v.magnitude() - v) * k;
}

void CollisionColumnsTarget::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("columnMagnitude", columnMagnitude);
  r.Field("DoDisableOtherColumns", DoDisableOtherColumns);
}

void CollisionColumnsTarget::Describe(ClassBuilder& t) {
  t.Summary("A column that deflectors and gates turn a hitting ball towards, by its own strength.");
}
