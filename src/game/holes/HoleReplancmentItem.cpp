/*
 * Links a container to a nearby hole once, on waking, by writing itself into that hole's
 * `assignedContainerObject`.
 */
#include "game/holes/HoleReplancmentItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vec2.h"
#include "game/holes/BaseHoleObject.h"

HOLESHOT_COMPONENT(HoleReplancmentItem);

void HoleReplancmentItem::Awake() {
  Vec2 own = transform().position();
  for (BaseHoleObject* hole : Object::FindObjectsOfType<BaseHoleObject>()) {
    Vec2 at = hole->transform().position();
    // The first match wins even if a later hole is nearer. An earlier container's claim is not
    // checked, so it would be overwritten.
    if ((at - own).magnitude() < ClosestRadius) {
      hole->assignedContainerObject = &gameObject();
      return;
    }
  }
}

void HoleReplancmentItem::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("ClosestRadius", ClosestRadius);
}

void HoleReplancmentItem::Describe(ClassBuilder& t) {
  t.Summary("A hole container: takes the first hole of the scene closer than ClosestRadius.");
}
