/*
 * When the player's ball enters, the door's activatedState is flipped, the switcher's own swing
 * animation starts, and OperateDoors waits for that swing before it moves the door and raises the
 * open or close handlers. A separate routine runs a copied arrow row from the switcher to the
 * door. The routines share isAnimating, isArrowMoving and the door's state, so the flip and
 * StartSwing come before OperateDoors.
 */
#include "game/hazards/SwitcherDorsObj.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/AnimaSwing.h"
#include "game/hazards/DoorsForSwitcher.h"
#include "game/hazards/SwitchedSprite.h"

HOLESHOT_COMPONENT(SwitcherDorsObj);

void SwitcherDorsObj::Start() {
  if (!SwSprite) SwSprite = GetComponent<SwitchedSprite>();
  if (GameObject* arrows = ArrowsTemplate.get()) {
    MovingArrows = Object::Instantiate(*arrows, transform().position(), transform().rotation());
    StartRoutine(HandleArrowsShow());
  }
  DoorsForSwitcher* door = targetDoors.get();
  // The initial flip takes the same path as a ball's entry, so it also swings the switcher and
  // raises handlers registered by then.
  if (initalDoorState && door) {
    door->activatedState = !door->activatedState;
    ChangeAnamaToClose = !door->activatedState;
    StartSwing();
    StartRoutine(OperateDoors());
  }
}

void SwitcherDorsObj::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag("PlayerBall")) return;
  // Entering at 10 s sets the guard to 11 s: the same ball back at 10.5 s is still remembered and
  // flips nothing, while at 11 s it is forgotten and flips the door again.
  if (Time::fixedTime >= prevUpdateTime) {
    PrevObjectCollided = nullptr;
    prevUpdateTime = Time::fixedTime + RefeshTimerLength;
  }
  // Ends the running swing first, so that two swings don't drive AnimaState at once.
  StopRoutine(swing_);
  DoorsForSwitcher* door = targetDoors.get();
  if (PrevObjectCollided.get() != &other.gameObject()) {
    PrevObjectCollided = &other.gameObject();
    if (door) door->activatedState = !door->activatedState;
  }
  // Set outside the flip check because the swing restarts even on a guarded entry, and must head
  // for the door's current state. Without a door it keeps its last direction.
  ChangeAnamaToClose = door ? !door->activatedState : ChangeAnamaToClose;
  StartSwing();
  StartRoutine(OperateDoors());
}

void SwitcherDorsObj::StartSwing() {
  swing_ =
      StartRoutine(AnimaSwing::Run(AnimaState, AnimaSpeed, ChangeAnamaToClose, isAnimating, [this] { ShowPicture(); }));
}

void SwitcherDorsObj::ShowPicture() {
  // The count check matters because SwitchToPosition logs an error for an empty list.
  if (SwitchedSprite* pictures = SwSprite.get(); pictures && pictures->GetSpriteCount() > 0)
    pictures->SwitchToPosition(AnimaState);
}

Routine SwitcherDorsObj::OperateDoors() {
  while (isAnimating) co_await NextFrame();
  // One show at a time: two routines would pull the same arrow object to different places.
  if (!isArrowMoving && MovingArrows) StartRoutine(HandleArrowsShow());
  if (DoorsForSwitcher* door = targetDoors.get()) {
    // Read after the wait, so a flip made during the swing decides what the door does.
    if (door->activatedState) {
      door->OpenDoors();
      if (registredSignals) Raise(OpenActionSignal);
    } else {
      door->closeDoors();
      if (registredSignals) Raise(CloseActionSignal);
    }
  }
  co_await NextFrame();
}

void SwitcherDorsObj::Raise(const std::vector<OnSwittchActionSignal>& signal) {
  auto handlers = signal;  // a handler may register more
  for (auto& handler : handlers)
    if (handler) handler();
}

Routine SwitcherDorsObj::HandleArrowsShow() {
  GameObject* arrows = MovingArrows.get();
  DoorsForSwitcher* door = targetDoors.get();
  // Leaves before isArrowMoving is set, so a show that can't run doesn't block later ones.
  if (!arrows || !door) co_return;
  arrows->SetActive(true);
  isArrowMoving = true;
  Vec2 from = transform().position();
  Vec2 to = door->transform().position();
  // Aimed from the switcher: after a show the row rests on the door, where no direction is left.
  Vec2 heading = Mathf::Unit(to - from);
  // A door straight to the right gives 0 - 86.211 degrees, and one straight above gives 90 -
  // 86.211 = 3.789.
  arrows->transform().SetRotation(std::atan2(heading.y, heading.x) * Mathf::Rad2Deg - kArrowTurn);
  for (int pass = 0; pass < kArrowPasses; ++pass) {
    // At speed 3 a pass takes about a third of a second. The position is set before the end test,
    // and p is clamped, so each pass finishes exactly on the door.
    for (float p = 0.f;; p += Time::deltaTime * kArrowSpeed) {
      // Fetched again after each wait, since the arrow object may have gone in the meantime.
      GameObject* a = MovingArrows.get();
      if (!a) co_return;
      Vec2 at = from + (to - from) * Mathf::Clamp01(p);
      a->transform().SetPosition(Vec3(at.x, at.y));
      if (p >= 1.f) break;
      co_await NextFrame();
    }
    co_await Seconds(kArrowRest);
  }
  if (GameObject* a = MovingArrows.get()) a->SetActive(false);
  isArrowMoving = false;
}

bool SwitcherDorsObj::DoorClosedState() const {
  DoorsForSwitcher* door = targetDoors.get();
  // A missing door counts as not closed.
  return door && door->state();
}

void SwitcherDorsObj::registerDoorObj(OnSwittchActionSignal open, OnSwittchActionSignal close) {
  OpenActionSignal.push_back(std::move(open));
  CloseActionSignal.push_back(std::move(close));
  registredSignals = true;
}

void SwitcherDorsObj::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("targetDoors", targetDoors);
  r.Field("SwSprite", SwSprite);
  r.Field("AnimaSpeed", AnimaSpeed);
  r.Field("initalDoorState", initalDoorState);
  r.Field("ArrowsTemplate", ArrowsTemplate);
  r.State("prevUpdateTime", prevUpdateTime);
  r.State("PrevObjectCollided", PrevObjectCollided);
  r.State("AnimaState", AnimaState);
  r.State("ChangeAnamaToClose", ChangeAnamaToClose);
  r.State("isAnimating", isAnimating);
  r.State("MovingArrows", MovingArrows);
  r.State("isArrowMoving", isArrowMoving);
  r.State("registredSignals", registredSignals);
}

void SwitcherDorsObj::Describe(ClassBuilder& t) {
  t.Method("DoorClosedState", &SwitcherDorsObj::DoorClosedState)
      .Summary("A trigger area that flips its door between open and closed when the ball rolls in.");
}
