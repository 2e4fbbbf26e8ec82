/*
 * Translates a mover's actions into animator parameters, with snailflag choosing between the two
 * kinds of mover. For a snail, Show false means in the shell, Show and Stand true means standing,
 * and Show true with Stand false means crawling. Other movers use the speed parameter alone.
 * Without an animator the calls that set parameters do nothing.
 */
#include "game/mechanisms/Mover_animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "game/audio/AudioCollection.h"

HOLESHOT_COMPONENT(Mover_animator);

namespace {
const char* const kShow = "Show";
const char* const kStand = "Stand";
const char* const kSpeed = "speed";
}  // namespace

void Mover_animator::Awake() {
  if (!anim) anim = GetComponent<Animator>();
}

void Mover_animator::SnailAppearAnima() {
  if (Animator* a = anim.get()) {
    a->SetBool(kShow, true);
    a->SetBool(kStand, true);
  }
}

void Mover_animator::SnailHiddingAnima() {
  if (Animator* a = anim.get()) {
    a->SetBool(kShow, false);
    a->SetBool(kStand, false);
  }
}

void Mover_animator::SnailStandAnima() {
  // Show is left alone, so a snail in its shell is not brought out by this.
  if (Animator* a = anim.get()) a->SetBool(kStand, true);
}

void Mover_animator::startAnimation(bool snailflag) {
  Animator* a = anim.get();
  if (!a) return;
  if (!snailflag) {
    a->SetFloat(kSpeed, _animSpeed);
    return;
  }
  // Show has to be read before it is set below; read afterwards it would be true and the sound
  // would not play.
  if (!a->GetBool(kShow))
    if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play("zhwick", false);
  a->SetBool(kStand, false);
  a->SetBool(kShow, true);
}

void Mover_animator::StopAnimation(bool snailflag) {
  Animator* a = anim.get();
  if (!a) return;
  // Stopping a snail changes Stand alone, so one that hid during its crawl stays hidden.
  if (snailflag)
    a->SetBool(kStand, true);
  else
    a->SetFloat(kSpeed, 0.f);
}

bool Mover_animator::HiddingSnailAnimaCheck() const {
  const Animator* a = anim.get();
  // Either sign is enough: the flag covers the hiding animation, Show covers the time in the
  // shell. Without an animator the flag alone decides.
  return isHiddingAnimationState || (a && !a->GetBool(kShow));
}

void Mover_animator::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("anim", anim);
  r.Field("_animSpeed", _animSpeed);
  r.State("isHiddingAnimationState", isHiddingAnimationState);
}

void Mover_animator::Describe(ClassBuilder& t) {
  t.Method("SnailAppearAnima", &Mover_animator::SnailAppearAnima)
      .Method("SnailHiddingAnima", &Mover_animator::SnailHiddingAnima)
      .Method("SnailStandAnima", &Mover_animator::SnailStandAnima)
      .Method("startAnimation", &Mover_animator::startAnimation)
      .Method("StopAnimation", &Mover_animator::StopAnimation)
      .Method("HiddingSnailAnimaCheck", &Mover_animator::HiddingSnailAnimaCheck)
      .Method("SetAnimSpeed", &Mover_animator::SetAnimSpeed)
      .Summary("Drives a mover's animated sprite: a snail's shell and crawl, a train's wheels.");
}
