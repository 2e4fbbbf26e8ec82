#include "game/holes/PointsObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/holes/PointsAward.h"
#include "game/holes/PopupPointsText.h"
#include "game/level/GameConditions.h"

HOLESHOT_COMPONENT(PointsObject);

void PointsObject::Start() {
  // In Start rather than Awake: the level's rules are reachable once every object has woken.
  if (GameConditions* rules = GameConditions::instance()) rules->levelPointsTargetReachDebug += PointsAmount;
}

void PointsObject::OnTriggerEnter2D(Collider2D& other) {
  // The ball reaches the trigger with more than one collider in the same step.
  if (collected || !other.CompareTag("PlayerBall")) return;
  collected = true;
  Collect();
}

void PointsObject::Collect() {
  Vec3 here = transform().position();
  PopupPointsText::ShowCopy(static_cast<float>(PointsAmount), here, false);
  PointsAward::AddScore(PointsAmount);
  PointsAward::Play("ponitsCrystall");
  if (GameObject* effect = CollectEffectPrefab.get()) {
    if (GameObject* copy = Object::Instantiate(*effect, here, 0.f)) {
      copy->SetActive(true);
      Object::Destroy(copy, kEffectLifetime);
    }
  }
  Object::Destroy(&gameObject());
}

void PointsObject::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("PointsAmount", PointsAmount);
  r.Field("CollectEffectPrefab", CollectEffectPrefab);
  r.State("collected", collected);
}

void PointsObject::Describe(ClassBuilder& t) {
  t.Summary("A crystal: the player's ball passing through collects its points once.");
}
