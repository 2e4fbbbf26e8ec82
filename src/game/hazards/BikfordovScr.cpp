/*
 * Moves a burn position from 0 to 1 and reports it through two events. Lighting resets the
 * position and starts a routine that advances it each frame, shows the matching picture and raises
 * the burning event; once the position reaches 1 the burnt-down event follows. Handlers should be
 * added before lighting if they need the whole burn.
 */
#include "game/hazards/BikfordovScr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/hazards/SwitchedSprite.h"

HOLESHOT_COMPONENT(BikfordovScr);

void BikfordovScr::Start() {
  // A delay of 4 s gives a speed of 0.25 per second; a delay of 0 keeps the speed as set and
  // avoids the division.
  if (ActivationDelay != 0.f) ActivationSpeed = 1.f / ActivationDelay;
  if (GameObject* sprite = BikfordovSprite.get()) SWsprite = sprite->GetComponent<SwitchedSprite>();
}

void BikfordovScr::leave_callbackUpdate(InteractableItem::OnInteractableSignal exEvent) {
  to_interactable_otherUpdate.Add(std::move(exEvent));
}

void BikfordovScr::leave_callbackDestroy(InteractableItem::OnInteractableSignal exEvent) {
  to_interactable_otherDestroy.Add(std::move(exEvent));
}

void BikfordovScr::startBikfordovAnimation() {
  animTime = 0.f;
  // One burn at a time: lighting it again starts from the beginning, not a second flame.
  if (burn_.IsRunning()) StopRoutine(burn_);
  burn_ = StartRoutine(AnimStop());
}

void BikfordovScr::switchSprite(float time) {
  if (SwitchedSprite* pictures = SWsprite.get()) pictures->SwitchToPosition(time);
}

Routine BikfordovScr::AnimStop() {
  while (animTime < 1.f) {
    // The last step may pass 1, for example 0.98 + 0.05 = 1.03, and the picture and handlers get
    // that value unclamped.
    animTime += Time::deltaTime * ActivationSpeed;
    switchSprite(animTime);
    to_interactable_otherUpdate.Raise();
    co_await NextFrame();
  }
  // The loop waits a frame before its last test, so this comes one frame after the final burning
  // event.
  to_interactable_otherDestroy.Raise();
}

void BikfordovScr::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("ActivationDelay", ActivationDelay);
  r.Field("ActivationSpeed", ActivationSpeed);
  r.Field("BikfordovSprite", BikfordovSprite);
  r.State("animTime", animTime);
  r.State("SWsprite", SWsprite);
}

void BikfordovScr::Describe(ClassBuilder& t) {
  t.Method("startBikfordovAnimation", &BikfordovScr::startBikfordovAnimation)
      .Method("GetCurrAnimaTime", &BikfordovScr::GetCurrAnimaTime)
      .Method("switchSprite", &BikfordovScr::switchSprite)
      .Summary("A fuse that burns down in ActivationDelay seconds and then raises its burnt-down event.");
}
