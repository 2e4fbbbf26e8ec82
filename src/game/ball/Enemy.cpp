/*
 * Keeps a shared count of living enemies and breaks one when a hit is hard enough. Creation adds
 * to the count, and both death and removal with the scene go through one guarded step that
 * subtracts just once.
 */
#include "game/ball/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

HOLESHOT_COMPONENT(Enemy);
HOLESHOT_RUN_STATICS(Enemy);

void Enemy::Awake() {
  EnemiesAlive += 1;
  counted_ = true;
}

void Enemy::OnCollisionEnter2D(Collision2D& collision) {
  // The hit must exceed health, not equal it. An enemy already uncounted is dying, so a further
  // hit cannot kill it twice.
  if (!counted_ || collision.relativeVelocity.magnitude() <= health) return;
  const Rigidbody2D* body = GetComponent<Rigidbody2D>();
  // A kinematic enemy cannot be broken by hits.
  if (body && body->isKinematic()) return;
  Die();
}

void Enemy::Die() {
  if (deathEffect) Instantiate(*deathEffect, transform().position(), 0.f);
  // Uncounted before the test below, so that the last enemy sees a count of zero.
  Uncount();
  if (EnemiesAlive <= 0) Log::Info("LEVEL WON!");
  Destroy(&gameObject());
}

// An enemy that leaves with its scene is no longer alive either, or the count of the next level
// would start with the stale ones.
void Enemy::OnDestroy() { Uncount(); }

void Enemy::Uncount() {
  // Die and OnDestroy both come here for the same enemy; the flag makes the second call do
  // nothing.
  if (!counted_) return;
  counted_ = false;
  EnemiesAlive -= 1;
}

void Enemy::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("health", health);
  r.Field("deathEffect", deathEffect);
}

void Enemy::Describe(ClassBuilder& t) {
  t.Summary("A breakable target that dies when hit harder than its health.");
  t.Static("EnemiesAlive", &EnemiesAlive);
}
