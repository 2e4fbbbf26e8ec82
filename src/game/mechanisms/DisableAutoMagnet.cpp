/*
 * Keeps the automatic magnet away by asking it again in each frame, for as long as the trigger
 * callbacks say the player's ball is inside.
 */
#include "game/mechanisms/DisableAutoMagnet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/mechanisms/AutoMagnetObj.h"

HOLESHOT_COMPONENT(DisableAutoMagnet);

void DisableAutoMagnet::Update() {
  // A ball destroyed inside the zone may never report an exit; its empty reference then ends the
  // suppression. Leaving normally clears only the flag, so ObjPtr still names the last ball.
  if (!ObjPtr) {
    HandleDisableAppear = false;
    return;
  }
  if (HandleDisableAppear) AutoMagnetObj::DisableAppear();
}

void DisableAutoMagnet::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag("PlayerBall")) return;
  ObjPtr = &other.gameObject();
  HandleDisableAppear = true;
}

void DisableAutoMagnet::OnTriggerExit2D(Collider2D& other) {
  if (other.CompareTag("PlayerBall")) HandleDisableAppear = false;
}

void DisableAutoMagnet::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("HandleDisableAppear", HandleDisableAppear);
  r.State("ObjPtr", ObjPtr);
}

void DisableAutoMagnet::Describe(ClassBuilder& t) {
  t.Summary("A trigger zone: while the player's ball is inside, the automatic magnet does not appear.");
}
