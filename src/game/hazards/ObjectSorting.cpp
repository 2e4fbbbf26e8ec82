/*
 * Sets a sprite's sorting order every frame from the heights of the objects listed as inside its
 * trigger area. The enter and exit callbacks keep the list and Update only reads it, while a
 * routine begun in Start empties it once after a delay.
 */
#include "game/hazards/ObjectSorting.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

HOLESHOT_COMPONENT(ObjectSorting);

void ObjectSorting::Start() { StartRoutine(ClearAfterStart()); }

Routine ObjectSorting::ClearAfterStart() {
  co_await Seconds(kClearDelay);
  ClearStatic();
}

void ObjectSorting::ClearStatic() { coollidedVelocityList.clear(); }

void ObjectSorting::Update() {
  SpriteRenderer* picture = GetComponent<SpriteRenderer>();
  if (!picture) return;
  const float ownHeight = transform().position().y;
  // Each entry overrides the one before: at own height 2, entries at 1 and then 3 set order 0 and
  // then 3. An empty list leaves the order as it was.
  for (const Ref<GameObject>& inside : coollidedVelocityList)
    if (const GameObject* object = inside.get())
      picture->sortingOrder = object->transform().position().y < ownHeight ? kBehindOrder : kInFrontOrder;
}

void ObjectSorting::OnTriggerEnter2D(Collider2D& other) {
  coollidedVelocityList.emplace_back(&other.gameObject());
  Log::Info("Collider is entered! Coll:" + other.gameObject().name());
}

void ObjectSorting::OnTriggerExit2D(Collider2D& other) {
  const GameObject* object = &other.gameObject();
  // Entering adds without checking for duplicates, so an object with two colliders can be listed
  // twice; each exit takes out just its oldest entry.
  auto it = std::find_if(coollidedVelocityList.begin(), coollidedVelocityList.end(),
                         [object](const Ref<GameObject>& o) { return o.get() == object; });
  if (it != coollidedVelocityList.end()) coollidedVelocityList.erase(it);
  Log::Info("Collider is exit! Coll:" + other.gameObject().name());
}

void ObjectSorting::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("coollidedVelocityList", coollidedVelocityList);
}

void ObjectSorting::Describe(ClassBuilder& t) {
  t.Method("ClearStatic", &ObjectSorting::ClearStatic)
      .Summary("A depth sorter: its picture goes behind an object below it and in front of one above it.");
}
