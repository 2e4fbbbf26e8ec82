/*
 * A holder object registers the smoke template in the static SWsmoke and deactivates itself;
 * PuffAt then copies that template wherever a puff is wanted. Each running puff advances
 * AnimaTimer, shows the matching picture through its SwitchedSprite and destroys itself at 1.
 * Until the holder's Start has run, PuffAt returns null.
 */
#include "game/hazards/SwitchedParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/SwitchedSprite.h"

HOLESHOT_COMPONENT(SwitchedParticle);
HOLESHOT_RUN_STATICS(SwitchedParticle);

namespace {
constexpr int kPuffSortingOrder = 1;
}

GameObject* SwitchedParticle::PuffAt(Vec3 position) {
  GameObject* smokeTemplate = SWsmoke.get();
  if (!smokeTemplate) return nullptr;
  GameObject* copy = Object::Instantiate(*smokeTemplate, position, 0.f);
  // Activated explicitly, so the puff shows even if the copy starts out inactive.
  if (copy) copy->SetActive(true);
  return copy;
}

void SwitchedParticle::Start() {
  // An empty slot leaves SWsmoke alone, so a puff starting later can't overwrite the registered
  // template.
  if (SmokeSlot) {
    SWsmoke = SmokeSlot;
    isHolder_ = true;
  }
  SmokeSlot = nullptr;
  SwSprite = GetComponent<SwitchedSprite>();
  if (isHolder_) gameObject().SetActive(false);
  if (auto* renderer = GetComponent<SpriteRenderer>()) {
    renderer->sortingLayerName = "GameObjects";
    renderer->sortingOrder = kPuffSortingOrder;
  }
}

void SwitchedParticle::Update() {
  // The physics step, not the frame time: playback speed follows the frame rate.
  AnimaTimer += Time::fixedDeltaTime * EffectSpeed;
  // Runs before the end check, so the last picture, which needs position 1, is still selected in
  // the update that destroys the puff.
  if (SwitchedSprite* pictures = SwSprite.get()) pictures->SwitchToPosition(AnimaTimer);
  if (AnimaTimer >= 1.f) Object::Destroy(&gameObject());
}

void SwitchedParticle::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("SmokeSlot", SmokeSlot);
  r.Field("EffectSpeed", EffectSpeed);
  r.State("SwSprite", SwSprite);
  r.State("AnimaTimer", AnimaTimer);
}

void SwitchedParticle::Describe(ClassBuilder& t) {
  t.Static("SWsmoke", &SwitchedParticle::SWsmoke)
      .StaticMethod("PuffAt", &SwitchedParticle::PuffAt)
      .Summary("A smoke puff that plays its pictures once and removes itself; SWsmoke is the template.");
}
