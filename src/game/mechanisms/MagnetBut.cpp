/*
 * Starts a magnet's wave in two ways: by the release of a press on the button's own collider, or
 * by a touch that Update finds within activationRadius. Both end in MagnetObj::pushByUser, which
 * ignores requests while a wave runs, so it does no harm when one tap triggers both. currState
 * gates both ways, while the cool-down holds back only the proximity check.
 */
#include "game/mechanisms/MagnetBut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "game/ball/Touchable.h"
#include "game/hazards/ApearedGate.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/mechanisms/MagnetObj.h"
#include "game/menus/MenuState.h"

HOLESHOT_COMPONENT(MagnetBut);

namespace {
enum MagnetLook { kMagnetNormal = 0, kMagnetPressed = 1, kMagnetDisabled = 2 };
}  // namespace

void MagnetBut::Start() {
  if (auto* circle = GetComponent<CircleCollider2D>()) circle->radius *= TouchMultiplyCoeff;
}

void MagnetBut::Update() {
  // A greyed-out button ignores touches near it as well as presses on it: anything else would
  // look broken to the player.
  if (!currState || DisableTouchToggle || !MenuState::GameActive() || !TouchIsNear()) return;
  // A touch that belongs to a gate must not start the magnet too, even when it lands near the
  // button.
  if (ApearedGate::IsGateTouched()) return;
  if (MagnetObj* magnet = MagnetPtr.get()) magnet->pushByUser();
  StartRoutine(CoolDown());
}

bool MagnetBut::TouchIsNear() const {
  Touchable* touch = Touchable::instance();
  Camera* camera = Camera::main();
  if (!touch || !camera) return false;
  Vec3 here = transform().position();
  // The touch comes back in screen coordinates and must be converted before it can be compared
  // with activationRadius, which is in world units.
  Vec2 screen = touch->GetCursorPosClosest({here.x, here.y});
  Vec3 world = camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0.f));
  return Vec2::Distance({world.x, world.y}, {here.x, here.y}) < activationRadius;
}

Routine MagnetBut::CoolDown() {
  DisableTouchToggle = true;
  co_await Seconds(kCoolDown);
  DisableTouchToggle = false;
}

void MagnetBut::OnMouseDown() {
  if (currState) Show(kMagnetPressed);
}

void MagnetBut::OnMouseUp() {
  // A button disabled while held down keeps its grey look, and the release starts no wave.
  if (!currState) return;
  Show(kMagnetNormal);
  if (MagnetObj* magnet = MagnetPtr.get()) magnet->pushByUser();
}

void MagnetBut::ChangeState(bool state) {
  currState = state;
  Show(state ? kMagnetNormal : kMagnetDisabled);
}

void MagnetBut::Show(int look) {
  // The bounds check lets a sprite with fewer looks be used: with two sprites, look 2 is skipped
  // and the previous look stays.
  if (SwitchedSprite* sprite = SwSprite.get(); sprite && look < sprite->GetSpriteCount()) sprite->callSwitch(look);
}

void MagnetBut::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("MagnetPtr", MagnetPtr);
  r.Field("SwSprite", SwSprite);
  r.Field("currState", currState);
  r.Field("TouchMultiplyCoeff", TouchMultiplyCoeff);
  r.Field("activationRadius", activationRadius);
  r.State("DisableTouchToggle", DisableTouchToggle);
}

void MagnetBut::Describe(ClassBuilder& t) {
  t.Method("ChangeState", &MagnetBut::ChangeState).Summary("The button that switches a magnet on.");
}
