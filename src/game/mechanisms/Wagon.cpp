/*
 * Adds a direction to the swipe movement of HelperObject, which does the moving itself. A press
 * sets how far the wagon may go, and the release compares the swipe with the rail and sets
 * backwards_move before the base handler runs. Presses and releases are ignored while the game is
 * not active.
 */
#include "game/mechanisms/Wagon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(Wagon);

void Wagon::Start() {
  isWagon = true;
  HelperObject::Start();
  PrevSelectPosition = selectedMovePosition;
}

bool Wagon::SwipeGoesBack(Vec3 rail, Vec2 press, Vec2 release) {
  // Rail (1, 0), press (5, 0) and release (2, 0) give reversed (1, 0) and a product of 1, so the
  // wagon goes back. Agreement on one axis is enough.
  Vec2 r = Mathf::Unit(Vec2(rail));
  Vec2 reversed = Mathf::Unit(press - release);
  return r.x * reversed.x > 0.f || r.y * reversed.y > 0.f;
}

void Wagon::OnMouseDown() {
  if (!GameActive()) return;
  // A press on a moving wagon makes its present position the end of the travel; a press on a
  // resting one restores the full rail length that Start remembered.
  if (Started_move) {
    backwards_move = false;
    selectedMovePosition = currentMovePosition;
  } else if (PrevSelectPosition > selectedMovePosition) {
    selectedMovePosition = PrevSelectPosition;
  }
  HelperObject::OnMouseDown();
}

void Wagon::OnMouseUp() {
  if (!GameActive()) return;
  Log::Info("Wagon: clicked!");
  SettlePressPoint();
  if (!Started_move && SwipeGoesBack(DirMove, VectoTouchhelper, TouchWorldPoint())) backwards_move = true;
  HelperObject::OnMouseUp();
}

void Wagon::Reflect(Reflector& r) {
  HelperObject::Reflect(r);
  r.State("PrevSelectPosition", PrevSelectPosition);
}

void Wagon::Describe(ClassBuilder& t) {
  DescribeHelper(t);
  t.StaticMethod("SwipeGoesBack", &Wagon::SwipeGoesBack)
      .Summary("A wagon on a rail, swiped along it or back; a tap stops it.");
}
