/*
 * Keeps a bush at zero scale, its colliders off, until the watched pump reports the right damage,
 * then scales it up to its scene size. Start hides the parts and starts one routine, which polls
 * the pump once a frame, waits out the delay, switches the parts on and raises the scale frame by
 * frame.
 */
#include "game/hazards/AppearedBush.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/WaterpumpObject.h"

HOLESHOT_COMPONENT(AppearedBush);

void AppearedBush::Start() {
  // The scene scale must be saved before it is zeroed, because the growth multiplies it.
  DefaultScale = transform().localScale;
  transform().localScale = Vec3(0.f, 0.f, 0.f);
  ChangeChildState(false);
  StartRoutine(DoBushAppearWait());
}

bool AppearedBush::PumpQualifies() const {
  WaterpumpObject* pump = RefToWaterpumpObj.get();
  // Without a pump the answer is false, so the routine goes on polling and the bush stays hidden.
  if (!pump) return false;
  using State = WaterpumpObject::CurrentState;
  State state = pump->ObjectState();
  return state == State::AllDestroyed ||
         state == (IsRightOrLeftDestroyAppear ? State::RightDestroyed : State::LeftDestroyed);
}

void AppearedBush::ChangeChildState(bool shown) {
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(shown);
  for (Collider2D* collider : GetComponentsInChildren<Collider2D>(true)) collider->SetEnabled(shown);
}

Routine AppearedBush::DoBushAppearWait() {
  while (!PumpQualifies()) co_await NextFrame();
  co_await NextFrame();
  co_await Seconds(DefaultDelayForObjectAppear);
  // The first size is set before the colliders take part in a physics step: a shape of no size is none.
  growth = std::min(AnimationSpeed * Time::deltaTime, 1.f);
  transform().localScale = DefaultScale * std::clamp(growth, 0.f, 1.f);
  ChangeChildState(true);
  if (GameObject* parts = AdditionalPartsToChange.get()) parts->SetActive(true);
  appeared = true;
  while (growth < 1.f) {
    co_await NextFrame();
    // At speed 0.5 and frames of 0.02 s each step adds 0.01, so full size takes about 100 steps or
    // 2 s. The clamp below stops a last step past 1 from overshooting the scale.
    growth += AnimationSpeed * Time::deltaTime;
    transform().localScale = DefaultScale * std::clamp(growth, 0.f, 1.f);
  }
}

void AppearedBush::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("RefToWaterpumpObj", RefToWaterpumpObj);
  r.Field("IsRightOrLeftDestroyAppear", IsRightOrLeftDestroyAppear);
  r.Field("DefaultDelayForObjectAppear", DefaultDelayForObjectAppear);
  r.Field("AnimationSpeed", AnimationSpeed);
  r.Field("AdditionalPartsToChange", AdditionalPartsToChange);
  r.State("DefaultScale", DefaultScale);
  r.State("growth", growth);
  r.State("appeared", appeared);
}

void AppearedBush::Describe(ClassBuilder& t) {
  t.Method("PumpQualifies", &AppearedBush::PumpQualifies)
      .Summary("A bush that grows out of the ground once its water pump has lost the watched side.");
}
