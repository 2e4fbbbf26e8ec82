/*
 * Turns a ball's hit on a side part into a break of the pump, and removes the part when the pump
 * reports that break. The part does not destroy itself on the hit: it calls DestroyObject on the
 * pump, which decides whether the side is still there and raises the callback registered in Start,
 * and that callback runs DestroyThis.
 */
#include "game/hazards/WaterpumpPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hazards/WaterpumpObject.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"

HOLESHOT_COMPONENT(WaterpumpPart);

namespace {
using Type = WaterpumpPart::WaterPumpOjType;
const bool kTypesRegistered = RegisterEnum<Type>("WaterPumpOjType", {{"HULL", 0}, {"LEFTPART", 1}, {"RIGHTPART", 2}});

float BestLaunchSpeed() {
  GameManager* manager = GameManager::_Instance.get();
  PlayerStats* stats = manager ? manager->Stats.get() : nullptr;
  return stats ? stats->MaxStartedSpeed : 0.f;
}
}  // namespace

void WaterpumpPart::Start() {
  (void)kTypesRegistered;
  if (WaterpumpObject* pump = Parent.get())
    pump->registerDetach(UsingObjType == Type::LEFTPART, [self = Ref<WaterpumpPart>(this)] {
      // The callback holds a Ref rather than a plain pointer, so a part that is already gone is
      // skipped.
      if (WaterpumpPart* part = self.get()) part->DestroyThis();
    });
}

void WaterpumpPart::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag("PlayerBall")) return;
  Rigidbody2D* body = other.attachedRigidbody();
  WaterpumpObject* pump = Parent.get();
  if (!body || !pump) return;
  Vec2 v = body->velocity();
  float divisor = pump->Low_sensivity() ? low_sensivity_velocity : 2.f;
  // With a best launch of 12 and the divisor 2 the ball must be faster than 6; exactly 6 is not
  // enough. Without level statistics the limit is 0.
  if (v.magnitude() <= BestLaunchSpeed() / divisor) return;
  // A left part needs a ball moving right and a right part one moving left, so a purely vertical
  // hit breaks neither.
  bool inwards = (v.x > 0.f && UsingObjType == Type::LEFTPART) || (v.x < 0.f && UsingObjType == Type::RIGHTPART);
  if (inwards) pump->DestroyObject(UsingObjType == Type::LEFTPART);
}

void WaterpumpPart::DestroyThis() {
  if (GameObject* extra = PartReference.get()) Object::Destroy(extra);
  Object::Destroy(&gameObject());
}

void WaterpumpPart::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("UsingObjType", UsingObjType);
  r.Field("Parent", Parent);
  r.Field("PartReference", PartReference);
}

void WaterpumpPart::Describe(ClassBuilder& t) {
  t.Method("DestroyThis", &WaterpumpPart::DestroyThis)
      .Summary("A side part of a water pump that a fast ball knocks off.");
}
