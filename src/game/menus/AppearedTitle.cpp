/*
 * Hides the object's first child whenever the object is enabled and shows it again after a
 * real-time delay, so a frozen time scale does not hold the title back.
 */
#include "game/menus/AppearedTitle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(AppearedTitle);

namespace {
// Null for an object without children, in which case both callers leave everything as it is.
GameObject* FirstChildOf(GameObject& object) {
  return object.children().empty() ? nullptr : object.children().front().get();
}
}  // namespace

void AppearedTitle::OnEnable() {
  if (GameObject* child = FirstChildOf(gameObject())) child->SetActive(false);
  StartRoutine(Appear());
}

Routine AppearedTitle::Appear() {
  co_await RealSeconds(appearSeconds);
  if (GameObject* child = FirstChildOf(gameObject())) child->SetActive(true);
}

void AppearedTitle::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("appearSeconds", appearSeconds);
}
