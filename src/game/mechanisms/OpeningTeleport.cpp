/*
 * Carries a caught ball from an entry hatch to an exit hatch, both instances of the same class
 * running OpenAndClose one after the other. The entry stops the ball, draws it in while AnimaState
 * rises, then starts the exit's opening. The exit's ReleaseWatch calls AddBallImpulse back on the
 * entry, which still holds the ball and its speed. The routines take turns by polling isAnimating
 * and ChangeAnamaToClose, so those two flags carry the sequence. Update turns AnimaState into a
 * picture and moves the flying object.
 */
#include "game/mechanisms/OpeningTeleport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/hazards/AnimaSwing.h"
#include "game/hazards/SwitchedSprite.h"

HOLESHOT_COMPONENT(OpeningTeleport);

namespace {
constexpr float kFlyingEase = 0.93f;
constexpr float kFlyingHome = 0.05f;

void PlayTeleportSound(const char* key) {
  if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play(key, false);
}
void ShowBall(Ball& ball, bool shown) {
  if (auto* sprite = ball.GetComponent<SpriteRenderer>()) sprite->SetEnabled(shown);
}
}  // namespace

void OpeningTeleport::Start() {
  SWreference = GetComponent<SwitchedSprite>();
  if (SwitchedSprite* looks = SWreference.get(); looks && looks->GetSpriteCount() > 1) looks->callSwitch(1);
  if (GameObject* prefab = UfoObjectPrefab.get()) {
    UfoObject = Object::Instantiate(*prefab, transform().position(), 0.f);
    UfoObject->SetActive(true);
    prevInertiaVec = Position();
  }
}

// A hatch without an exit catches nothing, and one in mid-swing ignores the ball, so a catch does
// not start a second swing over a running one.
void OpeningTeleport::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag("PlayerBall") || !TeleportToReference || isAnimating) return;
  Ball* ball = other.gameObject().GetComponent<Ball>();
  if (!ball) return;
  BallToOperate = ball;
  StartRoutine(OpenAndClose());
  doNeedHandle = true;
}

void OpeningTeleport::StartOpenAndClose() { StartRoutine(OpenAndClose()); }

// A hatch with no exit of its own skips the ball handling and the wait for a partner: it opens,
// pauses for kOpenWait and closes.
Routine OpeningTeleport::OpenAndClose() {
  ChangeAnamaToClose = false;
  Swing();
  OpeningTeleport* exit = TeleportToReference.get();
  if (exit) {
    if (Ball* ball = BallToOperate.get(); ball && ball->rb) {
      StartRoutine(DrawIn());
      Rigidbody2D* body = ball->rb.get();
      // The speed has to be read before the body is stopped, since AddBallImpulse builds the exit
      // speed from it.
      PrevVelMagnitude = body->velocity().magnitude();
      body->SetVelocity({});
      body->freezeRotation = true;
      // Kinematic, so that gravity does not pull against the positions DrawIn sets.
      body->SetIsKinematic(true);
      ball->BallSleeped = true;
    }
    PlayTeleportSound("gate_close");
    if (exit->TeleportBlinkBound) exit->StartRoutine(exit->BlinkExitMarker());
  }
  while (isAnimating) co_await NextFrame();
  if ((exit = TeleportToReference.get())) {
    // The order matters: ReleaseWatch goes on as soon as the exit is not opening, so the exit's
    // swing has to be started first and TeleportCallback set before the watch can finish.
    exit->StartOpenAndClose();
    exit->TeleportCallback = this;
    exit->MoveBallToTeleportPoint();
    if (Ball* ball = BallToOperate.get()) ShowBall(*ball, false);
  }
  // After the pause the entry also waits until the exit has begun to close, so it does not shut
  // while the exit is still opening.
  co_await Seconds(kOpenWait);
  while (TeleportToReference && TeleportToReference->isOpenedState()) co_await NextFrame();
  ChangeAnamaToClose = true;
  Swing();
  while (isAnimating) co_await NextFrame();
}

// Callers set ChangeAnamaToClose first and then wait on isAnimating. The swing has to have raised
// that flag by the time this returns, or their wait falls straight through.
void OpeningTeleport::Swing() {
  StartRoutine(AnimaSwing::Run(AnimaState, AnimaSpeed, ChangeAnamaToClose, isAnimating, nullptr));
}

// Uses AnimaState as progress from the catching place to TeleportPoint: at 0.25 the ball is a
// quarter of the way. The references are fetched anew each frame, as ball or point may go away
// between frames.
Routine OpeningTeleport::DrawIn() {
  co_await NextFrame();
  Ball* ball = BallToOperate.get();
  if (!ball || !ball->rb) co_return;
  Vec2 from = ball->rb->position();
  while (Opening()) {
    Ball* b = BallToOperate.get();
    GameObject* point = TeleportPoint.get();
    if (!b || !b->rb || !point) co_return;
    b->rb->SetPosition(Vec2::Lerp(from, Vec2(point->transform().position()), Mathf::Clamp01(AnimaState)));
    co_await NextFrame();
  }
}

Routine OpeningTeleport::BlinkExitMarker() {
  GameObject* marker = TeleportBlinkBound.get();
  if (!marker) co_return;
  marker->SetActive(true);
  co_await Seconds(kBlinkSeconds);
  if (GameObject* m = TeleportBlinkBound.get()) m->SetActive(false);
}

void OpeningTeleport::MoveBallToTeleportPoint() { StartRoutine(ReleaseWatch()); }

Routine OpeningTeleport::ReleaseWatch() {
  while (Opening()) co_await NextFrame();
  if (OpeningTeleport* entry = TeleportCallback.get()) entry->AddBallImpulse();
  PlayTeleportSound("gate_open");
}

// Undoes the freeze made in OpenAndClose before setting the speed. With a coefficient of 2, a ball
// caught at 3 units per second leaves at 6, whatever direction it came from. An exit without a
// spout releases it at its own position.
void OpeningTeleport::AddBallImpulse() {
  Ball* ball = BallToOperate.get();
  OpeningTeleport* exit = TeleportToReference.get();
  if (!ball || !ball->rb || !exit) return;
  Rigidbody2D* body = ball->rb.get();
  body->freezeRotation = false;
  body->SetIsKinematic(false);
  GameObject* spout = exit->TeleportPoint.get();
  body->SetPosition(spout ? Vec2(spout->transform().position()) : exit->Position());
  body->SetVelocity(Vec2(0.f, -1.f) * (ballMultiplyPowerCoeff * PrevVelMagnitude));
  ball->BallSleeped = false;
  ShowBall(*ball, true);
}

// With 5 looks, state 0 gives 4, state 0.3 gives 2.8 cut to 2, and state 1 gives 0. Cutting the
// fraction shows look 0 already just above state 0.75.
int OpeningTeleport::LookFor(float state, int looks) {
  return Mathf::Trunc(static_cast<float>(looks - 1) * (1.f - state));
}

void OpeningTeleport::Update() {
  MoveFlyingObject();
  if (SwitchedSprite* looks = SWreference.get(); looks && looks->GetSpriteCount() > 0)
    looks->callSwitch(LookFor(AnimaState, looks->GetSpriteCount()));
}

void OpeningTeleport::MoveFlyingObject() {
  GameObject* ufo = UfoObject.get();
  if (!ufo) return;
  OpeningTeleport* exit = TeleportToReference.get();
  // The exit's state drives this flight, so the object stays home while the entry itself opens and
  // sets off only with the exit.
  if (exit && exit->Opening() && doNeedHandle) {
    Vec2 at = Vec2::Lerp(Position(), exit->Position(), Mathf::Clamp01(exit->AnimaState));
    prevInertiaVec = ufo->transform().position();
    ufo->transform().SetPosition(Vec3(at.x, at.y));
    return;
  }
  prevInertiaVec += (Position() - prevInertiaVec) * (kFlyingEase * Time::deltaTime);
  ufo->transform().SetPosition(Vec3(prevInertiaVec.x, prevInertiaVec.y, 0.f));
  // At home the distance is about zero and the flag survives the entry's opening. The first easing
  // step away from home clears it, so a later opening of the exit for another entry does not pull
  // the object along.
  if (doNeedHandle && Vec2::Distance(ufo->transform().position(), Position()) > kFlyingHome) doNeedHandle = false;
}

Vec2 OpeningTeleport::Position() const { return transform().position(); }

void OpeningTeleport::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("TeleportToReference", TeleportToReference);
  r.Field("TeleportPoint", TeleportPoint);
  r.Field("TeleportBlinkBound", TeleportBlinkBound);
  r.Field("ballMultiplyPowerCoeff", ballMultiplyPowerCoeff);
  r.Field("AnimaSpeed", AnimaSpeed);
  r.Field("UfoObjectPrefab", UfoObjectPrefab);
  r.State("AnimaState", AnimaState);
  r.State("ChangeAnamaToClose", ChangeAnamaToClose);
  r.State("isAnimating", isAnimating);
  r.State("BallToOperate", BallToOperate);
  r.State("PrevVelMagnitude", PrevVelMagnitude);
  r.State("TeleportCallback", TeleportCallback);
  r.State("SWreference", SWreference);
  r.State("UfoObject", UfoObject);
  r.State("doNeedHandle", doNeedHandle);
  r.State("prevInertiaVec", prevInertiaVec);
}

void OpeningTeleport::Describe(ClassBuilder& t) {
  t.Method("StartOpenAndClose", &OpeningTeleport::StartOpenAndClose)
      .Method("MoveBallToTeleportPoint", &OpeningTeleport::MoveBallToTeleportPoint)
      .Method("AddBallImpulse", &OpeningTeleport::AddBallImpulse)
      .Method("isOpenedState", &OpeningTeleport::isOpenedState)
      .Summary("A hatch that catches the player's ball and puts it out of its exit, going down.");
}
