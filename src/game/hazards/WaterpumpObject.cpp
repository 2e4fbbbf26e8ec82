/*
 * Runs the break-up of a pump in two stages driven by objectState. DestroyObject records the side,
 * raises that side's callback so that the part can remove itself, and starts a spray that a timed
 * routine ends. When the other side goes too, it removes the jets and bounce areas and starts
 * DoDestroyedAction, which shakes the pump, launches the hull and fades it on the way down. Update
 * picks the picture from the state separately, so the routines do not touch it.
 */
#include "game/hazards/WaterpumpObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/hazards/SwitchedSprite.h"

HOLESHOT_COMPONENT(WaterpumpObject);

namespace {
using State = WaterpumpObject::CurrentState;
const bool kStatesRegistered = RegisterEnum<State>(
    "CurrentState", {{"Normall", 0}, {"LeftDestroyed", 1}, {"RightDestroyed", 2}, {"AllDestroyed", 3}});

float RandomSign() { return Random::Range(0.f, 1.f) > 0.5f ? 1.f : -1.f; }
}  // namespace

void WaterpumpObject::Start() {
  (void)kStatesRegistered;
  if (!SwitchedBase) SwitchedBase = GetComponent<SwitchedSprite>();
  StopJet(ParticleObject);
  StopJet(ParticleLeft);
  StopJet(ParticleRight);
}

void WaterpumpObject::registerDetach(bool leftOrRight, InteractableItem::OnInteractableSignal callBack) {
  InteractableItem& holder = leftOrRight ? DetachLeftCallBack : DetachRightCallBack;
  holder = InteractableItem();
  holder.Add(std::move(callBack));
}

void WaterpumpObject::DestroyObject(bool leftOrRight) {
  if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play("waterfall4", false);
  State side = leftOrRight ? State::LeftDestroyed : State::RightDestroyed;
  // The sound has played by now, even for a side already gone. A repeat ends here, so a side's
  // callback and spray start once.
  if (objectState == State::AllDestroyed || objectState == side) return;
  State before = objectState;
  // Written before the callback is raised, so a call for the same side from inside it returns
  // early. Breaking left and then right takes the state from LeftDestroyed to RightDestroyed
  // during the second callback, and to AllDestroyed after it.
  objectState = side;
  (leftOrRight ? DetachLeftCallBack : DetachRightCallBack).Raise();
  StartSpray(leftOrRight);
  if (before == State::Normall) return;
  objectState = State::AllDestroyed;
  StartRoutine(DoDestroyedAction());
  if (auto* picture = GetComponent<SpriteRenderer>()) {
    picture->sortingLayerName = "Default";
    picture->sortingOrder = 1;
  }
  // The second break cuts both sprays short, including the one just started; the null checks in
  // Show and StopJet let a pending DoStopWaterSplash finish without these objects.
  DestroyOwner(ParticleLeft);
  if (GameObject* area = LeftBounceArea.get()) Object::Destroy(area);
  if (GameObject* area = RightBounceArea.get()) Object::Destroy(area);
  DestroyOwner(ParticleRight);
}

void WaterpumpObject::StartSpray(bool left) {
  StartRoutine(DoStopWaterSplash());
  if (left) {
    Show(LeftBounceArea, true);
    if (ParticleSystem* jet = ParticleLeft.get()) jet->Play();
  } else {
    if (ParticleSystem* jet = ParticleRight.get()) jet->Play();
    Show(RightBounceArea, true);
  }
}

// It need not know which side it was started for: once the second side breaks, DestroyObject
// removes the jets and areas of both.
Routine WaterpumpObject::DoStopWaterSplash() {
  co_await Seconds(static_cast<float>(timeToStopWaterFlow));
  Show(LeftBounceArea, false);
  Show(RightBounceArea, false);
  StopJet(ParticleLeft);
  StopJet(ParticleRight);
}

Routine WaterpumpObject::DoDestroyedAction() {
  // Offsets are taken from this fixed point, so the shaking does not drift. One t serves both
  // axes: t = 0.5 with an offset of 0.1 moves the pump 0.05 along x and 0.05 along y.
  Vec3 home = transform().position();
  for (float shaken = 0.f; shaken < kJitterSeconds; shaken += Time::deltaTime) {
    float sx = RandomSign(), sy = RandomSign(), t = Random::Range(0.f, 1.f);
    transform().SetPosition(home + Vec3(sx * JitterOffset * t, sy * JitterOffset * t, 0.f));
    co_await NextFrame();
  }
  if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
  GameObject* hull = DetachedHull.get();
  if (!hull) co_return;
  auto* hullPicture = hull->GetComponent<SpriteRenderer>();
  auto* hullBody = hull->GetComponent<Rigidbody2D>();
  // The hull's height before the launch; the flight counts as over when the hull is back at it.
  float start = hull->transform().position().y;
  hull->layer = kHullLayer;
  hull->SetActive(true);
  // Lets Update change to the wreck picture; during the shaking the picture of the half-broken
  // pump stays.
  hullLaunched_ = true;
  float angle = Mathf::Lerp(18.f, -18.f, Random::Range(0.f, 1.f));
  hull->transform().SetRotation(angle);
  if (hullBody) {
    hullBody->AddTorque(angle * DetachedForce * 0.01f);
    float radians = angle * Mathf::Deg2Rad;
    // The push follows the hull's own up direction: at 18 degrees and a force of 20 it is about
    // (-6.2, 19.0), so the hull leans and flies to the left.
    hullBody->AddForce(Vec2(-std::sin(radians), std::cos(radians)) * DetachedForce);
  }
  // Gives the launch time to lift the hull above its start height; without it the loop below could
  // end at its first check.
  co_await Seconds(0.1f);
  if (ParticleSystem* burst = ParticleObject.get()) burst->Play();
  float highest = 0.f;
  while (DetachedHull && DetachedHull->transform().position().y > start) {
    float rise = DetachedHull->transform().position().y - start;
    // While the hull climbs, only the peak is updated. On the way down the alpha is the share of
    // the peak still left: with a peak of 2 and a rise of 0.5 it is 0.25.
    if (rise > highest)
      highest = rise;
    else if (hullPicture && highest > 0.f)
      hullPicture->color = Color(1.f, 1.f, 1.f, rise / highest);
    co_await NextFrame();
  }
  if (GameObject* h = DetachedHull.get()) Object::Destroy(h);
}

void WaterpumpObject::Update() {
  SwitchedSprite* pictures = SwitchedBase.get();
  // Pictures 1 and 2 are used below, so a set with fewer than three is left alone.
  if (!pictures || pictures->GetSpriteCount() < 3) return;
  if (objectState == State::LeftDestroyed || objectState == State::RightDestroyed)
    pictures->callSwitch(1);
  else if (objectState == State::AllDestroyed && (hullLaunched_ || !DetachedHull))
    pictures->callSwitch(2);
}

void WaterpumpObject::Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

void WaterpumpObject::StopJet(const Ref<ParticleSystem>& jet) {
  if (ParticleSystem* p = jet.get()) p->Stop();
}

void WaterpumpObject::DestroyOwner(const Ref<ParticleSystem>& jet) {
  if (ParticleSystem* p = jet.get()) Object::Destroy(&p->gameObject());
}

void WaterpumpObject::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("DetachedHull", DetachedHull);
  r.Field("ParticleObject", ParticleObject);
  r.Field("ParticleLeft", ParticleLeft);
  r.Field("ParticleRight", ParticleRight);
  r.Field("LeftBounceArea", LeftBounceArea);
  r.Field("RightBounceArea", RightBounceArea);
  r.Field("DetachedForce", DetachedForce);
  r.Field("timeToStopWaterFlow", timeToStopWaterFlow);
  r.Field("JitterOffset", JitterOffset);
  r.Field("low_sensivity", low_sensivity);
  r.Field("SwitchedBase", SwitchedBase);
  r.State("objectState", objectState);
}

void WaterpumpObject::Describe(ClassBuilder& t) {
  t.Method("DestroyObject", &WaterpumpObject::DestroyObject)
      .Method("Low_sensivity", &WaterpumpObject::Low_sensivity)
      .Summary("A pump whose side parts a fast ball knocks off; water sprays, then the hull flies off.");
}
