/*
 * Lights and puts out a fire and destroys the balls that touch it while it burns. Update drives
 * the timed cycle or a throttled check, trigger contacts burn a ball or ask for lighting, and the
 * launcher's push event arms the emitter or starts a burst. These paths meet in ThisActivated,
 * which decides whether a contact burns, and ReqestActivated, which carries a contact's wish to
 * the next check. The picture is switched separately, so each change of state has to set both.
 */
#include "game/hazards/FireEmiter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/ball/Ball.h"
#include "game/ball/MainPlayer.h"
#include "game/ball/ManipulatedBall.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"

HOLESHOT_COMPONENT(FireEmiter);
HOLESHOT_RUN_STATICS(FireEmiter);

namespace {
using Mode = FireEmiter::FireEmitterActivationType;
// The numbers repeat the values of the enum in the header; the two have to stay in step.
const bool kModesRegistered = RegisterEnum<Mode>("FireEmitterActivationType", {{"defaultActivation", 0},
                                                                               {"ActivateAfterTriggered", 1},
                                                                               {"RandomlyActivate", 2},
                                                                               {"FromStartPrepareActivate", 3},
                                                                               {"ActivationByPointsLimit", 4}});

void Burn(Collider2D& collider) {
  if (Ball* ball = collider.gameObject().GetComponent<Ball>()) ball->BallDestroy(DestroyType::enDESTRUCTED);
}
}  // namespace

void FireEmiter::Start() {
  (void)kModesRegistered;
  ShowFire(false);
  MainPlayer* launcher = MainPlayer::instance();
  // Every mode registers for arming, since a player's ball is ignored until
  // AllowToDestroyPlayerBall is set. The callbacks hold a Ref, so a push after the emitter's end
  // does nothing.
  if (launcher)
    launcher->onPushDeactivatedCallback.push_back([self = Ref<FireEmiter>(this)] {
      if (FireEmiter* e = self.get()) e->WaitForFirstStartPlayerBall();
    });
  DrawDelay();
  // The launcher raises its push event only while some emitter exists.
  ++innerActivationCounter;
  if (_activationType == Mode::FromStartPrepareActivate && launcher)
    launcher->onPushDeactivatedCallback.push_back([self = Ref<FireEmiter>(this)] {
      if (FireEmiter* e = self.get()) e->DeactivateEmiterByCollision();
    });
  PlayerPushInstance = launcher;
  // Kept apart because ThrottledCheck may later change _activationType to the cycle, while
  // ActivationType() still has to report the starting mode.
  _activationTypeSelected = _activationType;
}

void FireEmiter::OnDestroy() { innerActivationCounter = 0; }

void FireEmiter::ResetForNewRun() { innerActivationCounter = 0; }

void FireEmiter::DrawDelay() { CurrentDelayConstant = Random::Range(0.f, delayAfterActivate); }

// The cycle is looked at every frame, the other modes only at intervals: a rate of 10 gives a
// check once more than 30 / 10 = 3 seconds have passed. A rate of 0 turns the check off and keeps
// the division from being reached.
void FireEmiter::Update() {
  float now = Time::fixedTime;
  if (_activationType == Mode::RandomlyActivate)
    RunCycle(now);
  else if (UpdateClosestBallRate != 0 && now - prevUpdateTimer > 30.f / static_cast<float>(UpdateClosestBallRate))
    ThrottledCheck(now);
}

// One cycle is a dark phase followed by activationPeriod of burning, both measured from
// prevUpdateTimer. The dark length blends the fixed delay with the random draw: with a delay of
// 0.5, a draw of 0.2 and a randomness of 0.1 it is 0.5 - 0.3 * 0.1 = 0.47 seconds, so a burning
// period of 2 ends at 2.47. The draw is at most the delay, so randomness can only shorten the dark
// phase.
void FireEmiter::RunCycle(float now) {
  float elapsed = now - prevUpdateTimer;
  float dark = delayAfterActivate + (CurrentDelayConstant - delayAfterActivate) * Mathf::Clamp01(delayPeriodRandomness);
  if (elapsed <= dark) return;
  ShowFire(true);
  if (elapsed > dark + activationPeriod) {
    ThisActivated = false;
    prevUpdateTimer = now;
    // A fresh draw for each cycle, so the dark phases differ in length.
    DrawDelay();
    ShowFire(false);
  } else {
    ThisActivated = true;
  }
}

void FireEmiter::ThrottledCheck(float now) {
  // Once the score reaches the limit the mode itself is changed, so from the next frame Update
  // takes the RunCycle branch. The prevUpdateTimer written at the end of this call is then the
  // start of the first cycle.
  if (_activationType == Mode::ActivationByPointsLimit) {
    PlayerStats* stats = PlayerStats::_instance.get();
    GameConditions* rules = GameConditions::instance();
    if (stats && rules && stats->currScore >= rules->fireObjectMaxPointLImit) _activationType = Mode::RandomlyActivate;
  }
  // The delay counts from the previous check, not from the contact. With the default values a
  // check comes more than 3 seconds after the last, which is already over the 0.5 second delay, so
  // the first check after a contact lights the fire. The burning time is also tested only here: a
  // period of 2 seconds ends at the next check, about 3 seconds after lighting. The burst mode is
  // left out because its own routine puts the fire out.
  if (ReqestActivated && now - prevUpdateTimer > delayAfterActivate)
    Light(now);
  else if (ThisActivated && now - prevUpdateTimer2 > activationPeriod &&
           _activationType != Mode::ActivateAfterTriggered && _activationType != Mode::FromStartPrepareActivate)
    PutOut(now);
  prevUpdateTimer = now;
}

void FireEmiter::Light(float now) {
  ShowFire(true);
  // Clearing the request also lets HandleCollidedObject go on, as it burns no ball while a request
  // is open.
  ReqestActivated = false;
  ThisActivated = true;
  prevUpdateTimer2 = now;
}

void FireEmiter::PutOut(float now) {
  ThisActivated = false;
  ShowFire(false);
  prevUpdateTimer2 = now;
}

void FireEmiter::ShowFire(bool shown) {
  if (SwitchedSprite* picture = SWsprite.get()) picture->gameObject().SetActive(shown);
}

void FireEmiter::OnTriggerEnter2D(Collider2D& other) { Entered(other); }

// Reached from a trigger contact and again from the wait for a collider to turn solid. Arming
// matters for the player's ball alone; a big ball passes without it.
void FireEmiter::Entered(Collider2D& other) {
  GameObject& object = other.gameObject();
  ManipulatedBall* bigBall = ManipulatedBall::Of(object);
  bool playerBall = object.CompareTag("PlayerBall");
  if (!bigBall && !playerBall) return;
  if (playerBall && !AllowToDestroyPlayerBall) return;
  if (other.isTrigger) {
    // A collider that is not solid yet is met again once it is.
    auto same = [&](auto& wait) { return wait.first.get() == &other; };
    // The old wait is stopped before its entry is erased, because the entry holds the handle
    // needed to stop it. The same sweep drops entries whose collider is gone or whose wait has
    // ended, so the list does not grow with every contact.
    for (auto& wait : triggerWaits_)
      if (same(wait)) StopRoutine(wait.second);
    std::erase_if(triggerWaits_, [&](auto& wait) { return same(wait) || !wait.first || !wait.second.IsRunning(); });
    triggerWaits_.emplace_back(Ref<Collider2D>(&other), StartRoutine(DelayedDestroyPlayerManipulatedBall(&other)));
    return;
  }
  // A burning fire destroys the ball at once. A dark one only notes the request and the time of
  // contact, and only in the three modes lit by touch; in the cycle and burst modes a contact with
  // a dark fire does nothing.
  if (playerBall) {
    if (ThisActivated) {
      Burn(other);
    } else if (_activationType == Mode::defaultActivation || _activationType == Mode::ActivateAfterTriggered ||
               _activationType == Mode::ActivationByPointsLimit) {
      ReqestActivated = true;
      timeAfterCollision = Time::time;
      collidedState = true;
      StartRoutine(HandleCollidedObject(&other));
    }
  }
  if (bigBall && ThisActivated) bigBall->DestroyByFire();
}

// Waits frame by frame, ending early if the collider is destroyed, and then goes through Entered
// from the top, so arming and burning are judged as they stand at that moment.
Routine FireEmiter::DelayedDestroyPlayerManipulatedBall(Ref<Collider2D> collider) {
  while (collider && collider->isTrigger) co_await NextFrame();
  if (Collider2D* c = collider.get()) Entered(*c);
}

Routine FireEmiter::HandleCollidedObject(Ref<Collider2D> collider) {
  while (collidedState) {
    if (Time::time - timeAfterCollision >= delayTimeCollisionThreshold && !ReqestActivated) {
      if (Collider2D* c = collider.get(); c && c->CompareTag("PlayerBall")) Burn(*c);
      collidedState = false;
    }
    co_await NextFrame();
  }
}

// Ends the loop in HandleCollidedObject, so a ball that has left in time is not burnt.
void FireEmiter::OnTriggerExit2D(Collider2D&) { collidedState = false; }

void FireEmiter::WaitForFirstStartPlayerBall() {
  AllowToDestroyPlayerBall = true;
  // An earlier watch is stopped first; left running, it could disarm the emitter during the new
  // flight.
  StopRoutine(arming_);
  arming_ = StartRoutine(WatchForPlayerBallStarted());
}

// Disarms when the launcher holds its next ball. The launcher may still count the released ball as
// held when the push event comes, so the first loop waits for that to end; without it the second
// loop would finish at once. If the launcher disappears, both loops end and the emitter is
// disarmed.
Routine FireEmiter::WatchForPlayerBallStarted() {
  auto holding = [this] {
    MainPlayer* launcher = PlayerPushInstance.get();
    return launcher && launcher->IsAlreadyHaveBall;
  };
  while (holding()) co_await NextFrame();
  while (!holding() && PlayerPushInstance) co_await NextFrame();
  AllowToDestroyPlayerBall = false;
}

void FireEmiter::DeactivateEmiterByCollision() {
  // A stopped burst never reaches its own putting out, but the new one sets the flag and the
  // picture again and counts from zero.
  StopRoutine(burst_);
  burst_ = StartRoutine(WatchForFirstCollisionOrDelay());
}

Routine FireEmiter::WatchForFirstCollisionOrDelay() {
  co_await NextFrame();
  GameManager* manager = GameManager::_Instance.get();
  GameObject* current = manager ? manager->plBall.get() : nullptr;
  Ref<Ball> ball = current ? current->GetComponent<Ball>() : nullptr;
  ThisActivated = true;
  ShowFire(true);
  // The burst ends on whichever comes first: the period, the ball's collision or the end of the
  // push. Without a ball, the other two still end it.
  for (float counter = 0.f;; counter += Time::deltaTime) {
    bool collided = ball && ball->doCollidedForEmitter;
    if (counter >= activationPeriod || collided || !GameManager::GameBallPushStarted) break;
    co_await NextFrame();
  }
  ShowFire(false);
  ThisActivated = false;
}

void FireEmiter::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("_activationType", _activationType);
  r.Field("UpdateClosestBallRate", UpdateClosestBallRate);
  r.Field("delayAfterActivate", delayAfterActivate);
  r.Field("activationPeriod", activationPeriod);
  r.Field("delayPeriodRandomness", delayPeriodRandomness);
  r.Field("SWsprite", SWsprite);
  // The routine handles and the trigger waits are not listed, so pending waits do not appear among
  // these values.
  r.State("ThisActivated", ThisActivated);
  r.State("ReqestActivated", ReqestActivated);
  r.State("AllowToDestroyPlayerBall", AllowToDestroyPlayerBall);
  r.State("prevUpdateTimer", prevUpdateTimer);
  r.State("prevUpdateTimer2", prevUpdateTimer2);
  r.State("CurrentDelayConstant", CurrentDelayConstant);
  r.State("timeAfterCollision", timeAfterCollision);
  r.State("collidedState", collidedState);
  r.State("_activationTypeSelected", _activationTypeSelected);
  r.State("PlayerPushInstance", PlayerPushInstance);
}

void FireEmiter::Describe(ClassBuilder& t) {
  t.Static("innerActivationCounter", &FireEmiter::innerActivationCounter)
      .StaticMethod("IsZeroEmittersCreated", &FireEmiter::IsZeroEmittersCreated)
      .Method("checkTooltipConditions", &FireEmiter::checkTooltipConditions)
      .Method("WaitForFirstStartPlayerBall", &FireEmiter::WaitForFirstStartPlayerBall)
      .Method("DeactivateEmiterByCollision", &FireEmiter::DeactivateEmiterByCollision)
      .Summary("A fire that burns the player's ball in its area while it burns, lit by one of five modes.");
}
