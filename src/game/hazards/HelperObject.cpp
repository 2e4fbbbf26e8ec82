/*
 * Moves a prop along a straight path when it is touched or when another helper starts it. Start
 * turns the destination into a direction and a length; a release or an outside call reaches
 * KickActivateThis, which starts one routine for the move and one for animation, sound and steam.
 * The two are tied by Started_move: the move sets and clears it, and the animation runs until it
 * is cleared. The place on the path is held as a distance, currentMovePosition, from the starting
 * point.
 */
#include "game/hazards/HelperObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Touchable.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/mechanisms/Mover_animator.h"
#include "game/mechanisms/Mover_object.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(HelperObject);

namespace {
constexpr float kAnimationTail = 1.f;  // seconds the animation winds down after a move
constexpr int kPressedLook = 1;
constexpr int kReleasedLook = 0;
constexpr float kSwipeTimeScale = 20.f;

void ShowLook(SwitchedSprite* sprite, int look) {
  // A look beyond the sprite's pictures is skipped: with a single picture the pressed look, 1,
  // changes nothing.
  if (sprite && look < sprite->GetSpriteCount()) sprite->callSwitch(look);
}
}  // namespace

bool HelperObject::GameActive() {
  GameMenu* menu = GameMenu::instance();
  return menu && menu->gameActive;
}

// Gives the zero point when there is no touch source or camera; if that holds at press and
// release, the swipe has no length.
Vec2 HelperObject::TouchWorldPoint() {
  Touchable* touch = Touchable::instance();
  Camera* camera = Camera::main();
  if (!touch || !camera) return {};
  Vec2 screen = touch->SelectedTouchPoint;
  return camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0.f));
}

float HelperObject::SwipeSpeed(float distance, float seconds) {
  return distance / std::max(seconds * kSwipeTimeScale, 1.f) + 1.f;
}

void HelperObject::Start() {
  Started_move = false;
  PrevTransformVec = transform().position();
  // The length is the full straight distance, while the direction keeps one component of the unit
  // vector, so the travel ends level with the destination on that axis. For an offset of (3, 4)
  // the length is 5: a wagon takes (0, 0.8) and goes 4 up, anything else takes (0.6, 0) and goes 3
  // sideways. A wagon with equal offsets gets no direction and stays in place.
  if (GameObject* destination = AssignedDestinationPoint.get()) {
    Vec2 d = Vec2(destination->transform().position()) - Vec2(PrevTransformVec);
    selectedMovePosition = d.magnitude();
    Vec2 n = Mathf::Unit(d);
    if (!isWagon)
      DirMove = Vec3(n.x, 0.f, 0.f);
    else if (std::fabs(d.x) > std::fabs(d.y))
      DirMove = Vec3(n.x, 0.f, 0.f);
    else if (std::fabs(d.y) > std::fabs(d.x))
      DirMove = Vec3(0.f, n.y, 0.f);
    else
      DirMove = Vec3();
  }
  // Having a helper to start is what makes this prop a button.
  if (AssignedHelper) isTrigger = true;
  if (isTrain) SetSteam(false);
  if (!AnimationUseList.empty()) AnimationUse = AnimationUseList.front();
}

// A train can be clicked only while it stands still. The collider is written only when it
// disagrees with that.
void HelperObject::Update() {
  if (isTrain)
    if (BoxCollider2D* click = ClickCollider.get(); click && click->enabled() == Started_move)
      click->SetEnabled(!Started_move);
}

void HelperObject::Place() {
  // Worked out from the starting point each time rather than added to the last position, so
  // rounding does not build up over a move.
  Vec3 at = PrevTransformVec + DirMove * currentMovePosition;
  // A kinematic body is moved over the next step, so what it meets is pushed rather than overlapped.
  if (auto* body = GetComponent<Rigidbody2D>(); body && body->isKinematic() && body->isActiveAndEnabled())
    body->MovePosition(at);
  else
    transform().SetPosition(at);
}

void HelperObject::KickActivateThis() {
  // A kick during a move is ignored. One that comes while the helper waits at the end of its path
  // finds no distance left, so it moves nothing and starts that wait again.
  if (Started_move) return;
  // A move that has ended may still be waiting to send the helper home: the new move replaces it.
  StopRoutine(move_);
  StartRoutine(ProcessAnimation());
  move_ = StartRoutine(MoveRoutine());
}

// Advances the distance each frame, forwards up to selectedMovePosition or backwards down to 0.
// Clearing Started_move from outside ends either loop, which is how mover_pause stops it. The
// speed factor is read every frame, so a change takes effect in mid-move.
Routine HelperObject::MoveRoutine() {
  Started_move = true;
  if (!backwards_move) {
    if (currentMovePosition < selectedMovePosition) Log::Info("Move to front");
    while (currentMovePosition < selectedMovePosition && Started_move) {
      // The end of the path is where the destination is, not one frame's step beyond it.
      currentMovePosition =
          std::min(currentMovePosition + MoveObjSpeed * AddiveMoveSpeed * Time::deltaTime, selectedMovePosition);
      Place();
      co_await NextFrame();
    }
  } else {
    if (currentMovePosition > 0.f) Log::Info("Move to back");
    while (currentMovePosition > 0.f && backwards_move && Started_move) {
      currentMovePosition = std::max(currentMovePosition - MoveObjSpeed * AddiveMoveSpeed * Time::deltaTime, 0.f);
      Place();
      co_await NextFrame();
    }
    // The backward order holds for one move; the next kick goes forwards again.
    backwards_move = false;
  }
  Started_move = false;
  // Enemies and wagons stay where the move left them, with their distance and speed factor kept.
  if (isEnemy || isWagon) {
    co_await NextFrame();
    co_return;
  }
  co_await Seconds(kReturnDelay);
  // The return is a jump, not a move through the space between, and sets the transform as well as
  // the body. The distance goes back to 0 so that the next kick has the whole path ahead, and the
  // swipe's factor is dropped.
  transform().SetPosition(PrevTransformVec);
  if (auto* body = GetComponent<Rigidbody2D>()) body->SetPosition(PrevTransformVec);
  currentMovePosition = 0.f;
  AddiveMoveSpeed = 1.f;
}

Routine HelperObject::ProcessAnimation() {
  if (isTrain) {
    if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play("steamengine", false);
    SetSteam(true);
  }
  StartAnimations();
  // A kick starts the move right after this routine: every helper animates while it moves.
  if (!Started_move) co_await NextFrame();
  while (Started_move) co_await NextFrame();
  // Called once the move is over and before the animation is told to stop; an enemy that is not a
  // Mover_object skips it.
  if (isEnemy)
    if (auto* snail = dynamic_cast<Mover_object*>(this)) snail->DelayPerDirChange();
  StopAnimations();
  // Only the steam outlasts the move by this time; the animations have already been told to stop.
  co_await Seconds(kAnimationTail);
  if (isTrain) SetSteam(false);
}

// A train animates its whole list; any other helper uses just AnimationUse, which Start sets to
// the first entry if the list has one. StopAnimations has to make the same choice.
void HelperObject::StartAnimations() {
  if (isTrain) {
    for (auto& animation : AnimationUseList)
      if (Mover_animator* a = animation.get()) a->startAnimation(isEnemy);
  } else if (Mover_animator* a = AnimationUse.get()) {
    a->startAnimation(isEnemy);
  }
}

void HelperObject::StopAnimations() {
  if (isTrain) {
    for (auto& animation : AnimationUseList)
      if (Mover_animator* a = animation.get()) a->StopAnimation(isEnemy);
  } else if (Mover_animator* a = AnimationUse.get()) {
    a->StopAnimation(isEnemy);
  }
}

void HelperObject::SetSteam(bool on) {
  GameObject* steam = Child1.get();
  ParticleSystem* particles = steam ? steam->GetComponent<ParticleSystem>() : nullptr;
  if (!particles) return;
  if (on)
    particles->Play();
  else
    particles->Stop();
}

// Makes the current place the end of the path, after saving the real length: paused at 2 of 5, it
// saves 5 and sets 2. A mover_play has to come before the next pause, or the shortened length
// would be saved over the real one.
void HelperObject::mover_pause() {
  Pause_val_movePos = selectedMovePosition;
  selectedMovePosition = currentMovePosition;
  Started_move = false;
}

void HelperObject::mover_play() {
  // The pause kept the path's length; the distance already travelled stays where the pause left it.
  selectedMovePosition = Pause_val_movePos;
  KickActivateThis();
}

void HelperObject::OnMouseDown() {
  if (!GameActive()) return;
  if (isTrigger) ShowLook(SwSprite.get(), kPressedLook);
  if (isTrain || isWagon) {
    TimeStartedTouch = Time::fixedTime;
    StopRoutine(pressPoint_);
    pressPoint_ = StartRoutine(TakePressPoint());
  }
}

Routine HelperObject::TakePressPoint() {
  co_await NextFrame();
  VectoTouchhelper = TouchWorldPoint();
}

// Covers a release that comes before the press point was taken. Without it the swipe would be
// measured from an older press; with it both points are read at the release, the distance is 0 and
// the factor is 1.
void HelperObject::SettlePressPoint() {
  if (!pressPoint_.IsRunning()) return;
  StopRoutine(pressPoint_);
  VectoTouchhelper = TouchWorldPoint();
}

void HelperObject::OnMouseUp() {
  if (!GameActive()) return;
  if (isTrigger) {
    if (HelperObject* helper = AssignedHelper.get()) helper->KickActivateThis();
    ShowLook(SwSprite.get(), kReleasedLook);
  }
  if (isTrain || isWagon) {
    // The press point has to be settled before the distance is measured, and the factor set before
    // the kick that uses it.
    SettlePressPoint();
    float distance = Vec2::Distance(VectoTouchhelper, TouchWorldPoint());
    AddiveMoveSpeed = SwipeSpeed(distance, Time::fixedTime - TimeStartedTouch);
    KickActivateThis();
  }
}

// Takes the first collider that is solid and in the world. With none the result is 0, and
// OnCollisionEnter2D then pushes nothing.
float HelperObject::TrainHalfHeight() const {
  for (Collider2D* c : GetComponentsInChildren<Collider2D>())
    if (!c->isTrigger && c->inWorld()) return c->bounds().extents.y;
  return 0.f;
}

void HelperObject::OnCollisionEnter2D(Collision2D& collision) {
  if (!isTrain || !Started_move) return;
  Rigidbody2D* body = collision.rigidbody();
  if (!body || body->transform().IsChildOf(transform())) return;
  // Only a body level with the train is pushed: with a half height of 0.5, one whose centre is 0.7
  // above the train's is left alone. The push follows the body's own direction of travel, not the
  // train's.
  if (std::fabs(body->position().y - transform().position().y) >= TrainHalfHeight()) return;
  body->AddForce(Mathf::Unit(body->velocity()) * (TrainAddiveSpeed + 1.f));
}

void HelperObject::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("AssignedHelper", AssignedHelper);
  r.Field("AssignedDestinationPoint", AssignedDestinationPoint);
  r.Field("isTrain", isTrain);
  r.Field("isWagon", isWagon);
  r.Field("isEnemy", isEnemy);
  r.Field("MoveObjSpeed", MoveObjSpeed);
  r.Field("AddiveMoveSpeed", AddiveMoveSpeed);
  r.Field("Child1", Child1);
  r.Field("AnimationUse", AnimationUse);
  r.Field("AnimationUseList", AnimationUseList);
  r.Field("ClickCollider", ClickCollider);
  r.Field("SwSprite", SwSprite);
  r.State("TrainAddiveSpeed", TrainAddiveSpeed);
  r.State("selectedMovePosition", selectedMovePosition);
  r.State("currentMovePosition", currentMovePosition);
  r.State("DirMove", DirMove);
  r.State("PrevTransformVec", PrevTransformVec);
  r.State("Started_move", Started_move);
  r.State("backwards_move", backwards_move);
  r.State("VectoTouchhelper", VectoTouchhelper);
  r.State("TimeStartedTouch", TimeStartedTouch);
  r.State("Pause_val_movePos", Pause_val_movePos);
  r.State("isTrigger", isTrigger);
}

void HelperObject::DescribeHelper(ClassBuilder& t) {
  t.Method("KickActivateThis", &HelperObject::KickActivateThis)
      .Method("mover_pause", &HelperObject::mover_pause)
      .Method("mover_play", &HelperObject::mover_play);
}

void HelperObject::Describe(ClassBuilder& t) {
  DescribeHelper(t);
  t.Summary("A prop set moving by a touch: a train, a button that starts another helper, a sliding piece.");
}
