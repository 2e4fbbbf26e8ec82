/*
 * Turns a ball hit into a burning fuse and the end of the burn into an explosion. The first hit
 * hooks two handlers to the fuse and starts it; from then on the fuse drives the barrel, moving
 * the flare on each burning frame and setting off the blast at the end. The blast destroys the
 * tagged objects in its circle, spawns the effects and then destroys the fuse's object and this
 * component. ObjectPushed guards the lighting and exploded_ the blast, and together they tell
 * OnDestroy whether the fuse sound may still be playing.
 */
#include "game/hazards/BarrelObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "game/audio/AudioCollection.h"
#include "game/hazards/BikfordovScr.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"

HOLESHOT_COMPONENT(BarrelObject);

void BarrelObject::Start() {
  if (GameObject* flare = Flare.get()) {
    if (!FlareAnimation) FlareAnimation = flare->GetComponent<Animator>();
    flare->SetActive(false);
  }
}

void BarrelObject::OnCollisionEnter2D(Collision2D& collision) {
  // Hits after the first are dropped here, so the points are given and the fuse's handlers added
  // only once.
  if (ObjectPushed || !collision.gameObject().CompareTag("PlayerBall")) return;
  LightFuse();
}

void BarrelObject::LightFuse() {
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play("Fuse", true);
  if (PlayerStats* stats = LevelObjects::Stats()) stats->addScore(PointCost);
  if (BikfordovScr* fuse = ScrBik.get()) {
    // The fuse may outlive the barrel: its handlers hold a reference, never the barrel itself.
    Ref<BarrelObject> self = this;
    // Both handlers are in place before the fuse starts, so the barrel cannot miss an event of the
    // burn.
    fuse->leave_callbackUpdate([self] {
      if (BarrelObject* barrel = self.get()) barrel->UpdateThisObj();
    });
    fuse->leave_callbackDestroy([self] {
      if (BarrelObject* barrel = self.get()) barrel->DelThisObj();
    });
    fuse->animTime = 0.f;
    fuse->startBikfordovAnimation();
  }
  // The flame that runs along the burning fuse is what the player watches.
  if (GameObject* flare = Flare.get()) flare->SetActive(true);
  ObjectPushed = true;
}

void BarrelObject::UpdateThisObj() {
  Animator* animation = FlareAnimation.get();
  BikfordovScr* fuse = ScrBik.get();
  if (!animation || !fuse) return;
  // The burn position is used directly as the animation's position: at animTime 0.5 the flare
  // stands halfway through. Setting it on each burning event keeps the flare from drifting away
  // from the fuse.
  animation->SetNormalizedTime(fuse->animTime);
  animation->SetCurrentStateSpeed(fuse->ActivationSpeed);
}

float BarrelObject::BlastRadius() const {
  CircleCollider2D* area = AreaCricle.get();
  if (!area) return 0.f;
  Vec3 scale = area->transform().lossyScale();
  // The larger of the two axis scales counts, and fabs makes a mirrored object work: radius 2 at
  // scale (-1.5, 1) gives 3. Without an area the radius is 0.
  return area->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

void BarrelObject::DelThisObj() {
  if (exploded_) return;
  // Set before anything is destroyed, so a second call returns at once and OnDestroy knows the
  // fuse sound has been dealt with.
  exploded_ = true;
  AudioCollection* sounds = LevelObjects::Sounds();
  if (sounds) sounds->stop("Fuse");
  DestroyTargetsAround();
  PuffSmoke();
  if (GameObject* effect = ExplosionEffect.get())
    if (GameObject* copy = Object::Instantiate(*effect, transform().position(), 0.f)) {
      copy->SetActive(true);
      Object::Destroy(copy, kEffectSeconds);
    }
  if (sounds) sounds->play("d_bang", false);
  if (BikfordovScr* fuse = ScrBik.get()) Object::Destroy(&fuse->gameObject());
  // The flame burnt down with its fuse.
  if (GameObject* flare = Flare.get()) flare->SetActive(false);
  // The component itself is passed here, not its game object as for the fuse above.
  Object::Destroy(this);
}

void BarrelObject::DestroyTargetsAround() {
  Vec3 at = transform().position();
  // Targets are gathered first and destroyed in a second loop, so nothing is removed while the
  // overlap result is still being walked.
  std::vector<GameObject*> targets;
  for (Collider2D* collider : Physics2D::OverlapCircleAll(Vec2(at.x, at.y), BlastRadius())) {
    GameObject* target = &collider->gameObject();
    // A target with several colliders goes once, with one puff.
    if (target->CompareTag("BarellTarget") && std::find(targets.begin(), targets.end(), target) == targets.end())
      targets.push_back(target);
  }
  for (GameObject* target : targets) {
    SwitchedParticle::PuffAt(target->transform().position());
    Object::Destroy(target);
  }
}

void BarrelObject::PuffSmoke() {
  SwitchedParticle::PuffAt(transform().position());
  for (const Ref<GameObject>& point : SmokeSpawnPoints)
    if (GameObject* place = point.get()) SwitchedParticle::PuffAt(place->transform().position());
}

void BarrelObject::OnDestroy() {
  // A barrel that goes while its fuse burns (the level ends, a blast takes it) silences the fuse.
  if (ObjectPushed && !exploded_)
    if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->stop("Fuse");
}

void BarrelObject::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("ScrBik", ScrBik);
  r.Field("Flare", Flare);
  r.Field("FlareAnimation", FlareAnimation);
  r.Field("ExplosionEffect", ExplosionEffect);
  r.Field("PointCost", PointCost);
  r.Field("AreaCricle", AreaCricle);
  r.Field("SmokeSpawnPoints", SmokeSpawnPoints);
  r.State("ObjectPushed", ObjectPushed);
}

void BarrelObject::Describe(ClassBuilder& t) {
  t.Method("BlastRadius", &BarrelObject::BlastRadius)
      .Method("DelThisObj", &BarrelObject::DelThisObj)
      .Summary("A barrel whose fuse the ball lights; when it has burnt down it destroys the BarellTargets around it.");
}
