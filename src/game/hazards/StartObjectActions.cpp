/*
 * Update polls the level driver for its current ball and, when that ball changes, hooks a handler
 * into its release signal. The handler starts a routine that toggles the flare until
 * innerTimerCounter reaches the blinking time.
 */
#include "game/hazards/StartObjectActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/ball/Ball.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"

HOLESHOT_COMPONENT(StartObjectActions);

void StartObjectActions::Update() {
  GameManager* driver = LevelObjects::Driver();
  GameObject* current = driver ? driver->plBall.get() : nullptr;
  Ball* ball = current ? current->GetComponent<Ball>() : nullptr;
  // Comparing with the remembered ball keeps the handler from being added again on every frame.
  if (!ball || ball == PointerToBall.get()) return;
  PointerToBall = ball;
  innerTimerCounter = 0.f;
  // The ball's list outlives a flare that is gone: the handler holds the flare by a weak handle.
  Ref<StartObjectActions> self = this;
  ball->onReleaseObjectSignal.emplace_back([self] {
    if (StartObjectActions* flare = self.get()) flare->DoCreateEffectsAfterBallStart();
  });
}

void StartObjectActions::DoCreateEffectsAfterBallStart() { StartRoutine(WatchForSpecialEffectsCreate()); }

Routine StartObjectActions::WatchForSpecialEffectsCreate() {
  // The time is checked before each toggle: at 1/3 s a step the eighth still starts at about 2.33
  // s, so blinking ends after about 2.67 s.
  while (innerTimerCounter < SwitchEffectDuration) {
    innerTimerCounter += SwitchEffectRate;
    if (GameObject* flare = StartObjectFlare.get()) flare->SetActive(!flare->activeSelf());
    co_await Seconds(SwitchEffectRate);
  }
  // Forces the flare off whatever state the toggles left it in.
  if (GameObject* flare = StartObjectFlare.get()) flare->SetActive(false);
}

void StartObjectActions::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("StartObjectFlare", StartObjectFlare);
  r.State("innerTimerCounter", innerTimerCounter);
  r.State("PointerToBall", PointerToBall);
}

void StartObjectActions::Describe(ClassBuilder& t) {
  t.Method("DoCreateEffectsAfterBallStart", &StartObjectActions::DoCreateEffectsAfterBallStart)
      .Summary("The start flare: blinks every third of a second for 2.5 s after each release of the ball.");
}
