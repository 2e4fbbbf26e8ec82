/*
 * Passes a button press on to its box hand: pressing only changes the look, and the punch waits
 * for the release.
 */
#include "game/mechanisms/BoxHandBut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/mechanisms/BoxHand.h"

HOLESHOT_COMPONENT(BoxHandBut);

namespace {
enum Look { kNormal = 0, kPressed = 1 };
}

void BoxHandBut::Start() {
  // Scales the radius in place, so this must run once per object: 0.5 becomes 1 with the default
  // factor 2, and a second run would make it 2.
  if (auto* circle = GetComponent<CircleCollider2D>()) circle->radius *= TouchMultiplyCoeff;
}

void BoxHandBut::OnMouseDown() { Show(kPressed); }

void BoxHandBut::OnMouseUp() {
  Show(kNormal);
  // False skips the held-touch check, since the finger has just been lifted.
  if (BoxHand* hand = BoxPtrObj.get()) hand->pushByUser(false);
}

void BoxHandBut::Show(int look) {
  if (SwitchedSprite* sprite = SwSprite.get(); sprite && look < sprite->GetSpriteCount()) sprite->callSwitch(look);
}

void BoxHandBut::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("BoxPtrObj", BoxPtrObj);
  r.Field("SwSprite", SwSprite);
  r.Field("TouchMultiplyCoeff", TouchMultiplyCoeff);
}

void BoxHandBut::Describe(ClassBuilder& t) { t.Summary("The button of a box hand: its release punches."); }
