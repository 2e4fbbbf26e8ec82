/*
 * Shows a hand that glides to a point, taps it and disappears. The first hand to start that is no
 * template is kept across levels, and ShowHand copies the template and fills in the copy before
 * activating it. The copy's own Start then finds the kept hand in place and runs HandUpdate, which
 * moves the copy through AnimTick and finally destroys it.
 */
#include "game/hazards/UserClickHand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"

HOLESHOT_COMPONENT(UserClickHand);
HOLESHOT_RUN_STATICS(UserClickHand);

void UserClickHand::ResetForNewRun() { _instanceHand = nullptr; }

void UserClickHand::Start() {
  // A template only waits to be copied: it never becomes the kept hand, whose copies it makes.
  if (isTemplate) {
    gameObject().SetActive(false);
    return;
  }
  if (!_instanceHand) {
    _instanceHand = this;
    // The root is kept, so a hand placed deeper in a hierarchy takes its whole tree along.
    Object::DontDestroyOnLoad(&transform().root().gameObject());
    return;
  }
  StartRoutine(HandUpdate());
}

void UserClickHand::ShowHand(Vec2 Target) {
  const UserClickHand* original = HandTemplate.get();
  if (!original) return;
  GameObject* copy = Object::Instantiate(original->gameObject(), Vec3(InitalPos.x, InitalPos.y, 0.f), 0.f);
  UserClickHand* hand = copy ? copy->GetComponent<UserClickHand>() : nullptr;
  if (!hand) return;
  // The copy inherits the template's flag; left set, Start would hide the copy instead of starting
  // its glide.
  hand->isTemplate = false;
  hand->animTimePos = 0.f;
  hand->DestPos = Target;
  copy->SetActive(true);
}

void UserClickHand::AnimTick(float frameTime) {
  // At 0.5 per second a frame of 0.02 s adds 0.01, so kTapAt is reached after about 1.98 s. The
  // clamp keeps a long frame from carrying the hand past the spot.
  animTimePos = std::clamp(animTimePos + InternalanimTime_speed * frameTime, 0.f, 1.f);
  Vec2 at = InitalPos + (DestPos - InitalPos) * animTimePos;
  transform().SetPosition(Vec3(at.x, at.y, 0.f));
}

Routine UserClickHand::HandUpdate() {
  while (animTimePos < kTapAt) {
    AnimTick(Time::deltaTime);
    co_await NextFrame();
  }
  if (Animator* animator = GetComponent<Animator>()) animator->SetBool("Click", true);
  Object::Destroy(&gameObject(), kStayAfterTap);
}

void UserClickHand::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("HandTemplate", HandTemplate);
  r.Field("isTemplate", isTemplate);
  r.Field("InternalanimTime_speed", InternalanimTime_speed);
  r.State("animTimePos", animTimePos);
  r.State("InitalPos", InitalPos);
  r.State("DestPos", DestPos);
}

void UserClickHand::Describe(ClassBuilder& t) {
  t.Static("_instanceHand", &UserClickHand::_instanceHand)
      .Method("ShowHand", &UserClickHand::ShowHand)
      .Summary("The pointing hand: a copy glides to a spot in about 2 s, taps it and goes 1 s later.");
}
