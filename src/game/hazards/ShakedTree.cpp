/*
 * Each collision starts a routine that jitters the tree's position, waits briefly and then reveals
 * the crystal group that Start hid. Routines of several hits can overlap, and shaking counts those
 * still in their jitter loop.
 */
#include "game/hazards/ShakedTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/audio/AudioCollection.h"
#include "game/level/LevelObjects.h"

HOLESHOT_COMPONENT(ShakedTree);

void ShakedTree::Start() {
  if (GameObject* crystals = AppearedAreaCrystalsGroup.get()) crystals->SetActive(false);
}

void ShakedTree::OnCollisionEnter2D(Collision2D&) { StartRoutine(snailShake()); }

Routine ShakedTree::snailShake() {
  ++shaking;
  PrevTransformVec = transform().position();
  Vec3 home = PrevTransformVec;
  // Steps are counted, not measured time: 1.2 s at 0.05 s a step gives about 24 offsets, each
  // taken from home so that they don't add up.
  for (float shaken = 0.f; shaken < ShakeDuration; shaken += kShakeStep) {
    float dx = Random::Range(-ShakeAmount, ShakeAmount);
    float dy = Random::Range(-ShakeAmount, ShakeAmount);
    transform().SetPosition(home + Vec3(dx, dy, 0.f));
    co_await Seconds(kShakeStep);
  }
  --shaking;
  co_await Seconds(kDropDelay);
  DropCrystals();
}

void ShakedTree::DropCrystals() {
  GameObject* crystals = AppearedAreaCrystalsGroup.get();
  // An active group has already been dropped, so overlapping or later hits stop here without a
  // second sound.
  if (!crystals || crystals->activeSelf()) return;
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play("Nails", false);
  crystals->SetActive(true);
}

void ShakedTree::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("ShakeDuration", ShakeDuration);
  r.Field("ShakeAmount", ShakeAmount);
  r.Field("AppearedAreaCrystalsGroup", AppearedAreaCrystalsGroup);
  r.State("PrevTransformVec", PrevTransformVec);
  r.State("shaking", shaking);
}

void ShakedTree::Describe(ClassBuilder& t) {
  t.Summary("A tree that shakes when hit and then drops its crystals, once.");
}
