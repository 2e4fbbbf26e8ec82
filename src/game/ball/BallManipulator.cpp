/*
 * Redirects a player's ball at the moment it touches this object. A head-on hit first takes the
 * velocity chosen by the column rule; then, on a head-on or a glancing hit, a named target bends
 * the result further.
 */
#include "game/ball/BallManipulator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/CollisionColumnsTarget.h"
#include "game/mechanisms/AutoMagnetObj.h"

HOLESHOT_COMPONENT(BallManipulator);

namespace {
// The contact normal against the ball's heading below which the hit counts as head-on.
constexpr float kHeadOn = -0.2f;
// How far the ball's velocity is bent towards the named object.
constexpr float kBend = 0.5f;
}  // namespace

void BallManipulator::OnCollisionEnter2D(Collision2D& col) {
  if (!col.gameObject().CompareTag("PlayerBall") || col.contactCount() == 0) return;
  Rigidbody2D* body = col.rigidbody();
  if (!body) return;
  Vec2 normal = col.GetContact(0).normal;
  // The dot product of two unit vectors is -1 for a heading straight against the normal and 0 for
  // one along the surface, so -0.2 admits headings up to about 78 degrees from straight against.
  if (Vec2::Dot(normal, Mathf::Unit(body->velocity())) < kHeadOn) {
    body->SetVelocity(CollisionColumnsTarget::GetCollisionDir(*body));
    AutoMagnetObj::DisableAppearByTimer();
  }
  GameObject* target = TargetDirToCollide.get();
  if (!target) return;
  Vec3 from = transform().position();
  Vec3 to = target->transform().position();
  Vec2 dir = Mathf::Unit(Vec2{to.x - from.x, to.y - from.y});
  // Read again here so that the bend builds on the column rule's result. With v (4, 0) and a
  // target straight up, aimed is (0, 4) and the ball leaves at (2, 2), slower than before.
  Vec2 v = body->velocity();
  Vec2 aimed = dir * v.magnitude();
  body->SetVelocity(aimed + (v - aimed) * kBend);
}

void BallManipulator::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("TargetDirToCollide", TargetDirToCollide);
}

void BallManipulator::Describe(ClassBuilder& t) {
  t.Summary("A deflector: a ball hitting it head-on leaves towards the columns, bent towards its target.");
}
