/*
 * Runs a bumper's hit as a cycle: a contact with the ball pays and starts the animation, a routine
 * ends it after kHitSeconds, and `played` refuses further contacts in between. OnDisable closes a
 * cycle whose routine can no longer do so.
 */
#include "game/holes/PointsKinematicObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/holes/PointsAward.h"
#include "game/holes/PopupPointsText.h"

HOLESHOT_COMPONENT(PointsKinematicObj);

void PointsKinematicObj::Start() {
  if (Animator* animator = anim.get()) animator->SetFloat("speed", 0.f);
  // EndHit puts this sprite back; if it is empty, EndHit leaves the renderer as it is.
  if (SpriteRenderer* sprite = Sprite()) DefaultSprite = sprite->sprite;
}

void PointsKinematicObj::OnCollisionEnter2D(Collision2D& collision) {
  Collider2D* other = collision.collider();
  if (played || !other || !other->CompareTag("PlayerBall")) return;
  Hit();
}

void PointsKinematicObj::Hit() {
  PointsAward::AddScore(PointsAmount);
  PointsAward::Play("beep");
  if (Animator* animator = anim.get()) {
    // The previous EndHit switched the animator off, so it must be enabled before the clip can run
    // again.
    animator->SetEnabled(true);
    animator->SetFloat("speed", 1.f);
    // From the start of the clip at every hit: the last one has held its end since.
    animator->SetNormalizedTime(0.f);
  }
  // Closes the gate in OnCollisionEnter2D: with 5 points, two contacts 0.4 s apart pay 5, not 10.
  played = true;
  PopupPointsText::ShowCopy(static_cast<float>(PointsAmount), transform().position(), false);
  StartRoutine(EndHitLater());
}

Routine PointsKinematicObj::EndHitLater() {
  co_await Seconds(kHitSeconds);
  EndHit();
}

void PointsKinematicObj::EndHit() {
  if (Animator* animator = anim.get()) {
    animator->SetFloat("speed", 0.f);
    animator->SetEnabled(false);
  }
  // Comes after the animator is off, so that the clip no longer drives the sprite being restored.
  if (SpriteRenderer* sprite = Sprite(); sprite && !DefaultSprite.empty()) sprite->sprite = DefaultSprite;
  played = false;
}

void PointsKinematicObj::OnDisable() {
  // The routine that ends the hit stops with the object.
  if (played) EndHit();
}

// The animator may sit on another object, so the renderer beside it is preferred to the bumper's
// own.
SpriteRenderer* PointsKinematicObj::Sprite() const {
  Animator* animator = anim.get();
  if (SpriteRenderer* animated = animator ? animator->GetComponent<SpriteRenderer>() : nullptr) return animated;
  return GetComponent<SpriteRenderer>();
}

void PointsKinematicObj::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("PointsAmount", PointsAmount);
  r.Field("anim", anim);
  r.State("played", played);
  r.State("DefaultSprite", DefaultSprite);
}

void PointsKinematicObj::Describe(ClassBuilder& t) {
  t.Summary("A bumper: every hit by the player's ball pays its points, then a second without pay.");
}
