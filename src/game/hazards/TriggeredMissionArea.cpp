/*
 * Each area lists the objects inside its trigger, and static queries search those lists across the
 * level. IsCollidedOnTrigger stores the area it finds in OperateMissionTriggerArea, which
 * TriggerObjectsCount and GetTargetObjBuIdx then read, so it has to be called first. A watcher
 * routine removes objects that vanish while inside.
 */
#include "game/hazards/TriggeredMissionArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

HOLESHOT_COMPONENT(TriggeredMissionArea);
HOLESHOT_RUN_STATICS(TriggeredMissionArea);

void TriggeredMissionArea::ResetForNewRun() {
  MissionTriggersArray.clear();
  OperateMissionTriggerArea = nullptr;
}

bool TriggeredMissionArea::IsCollidedOnTrigger(const GameObject& CollidedObject) {
  // The list is kept for the level it was filled in: areas of a level left behind read as gone.
  bool stale = std::any_of(MissionTriggersArray.begin(), MissionTriggersArray.end(),
                           [](const Ref<TriggeredMissionArea>& a) { return !a; });
  // The cached list is rebuilt only when it is empty or holds an area that is gone; an area added
  // beside living ones isn't picked up until then.
  if (MissionTriggersArray.empty() || stale) {
    MissionTriggersArray.clear();
    for (TriggeredMissionArea* area : Object::FindObjectsOfType<TriggeredMissionArea>())
      MissionTriggersArray.emplace_back(area);
  }
  for (const Ref<TriggeredMissionArea>& area : MissionTriggersArray) {
    const TriggeredMissionArea* a = area.get();
    if (!a) continue;
    for (const Ref<GameObject>& inside : a->CollidedObjectArray)
      if (inside.get() == &CollidedObject) {
        // The first match wins if areas overlap. A search that finds nothing leaves the previous
        // selection in place, so callers need to check the result before using the targets.
        OperateMissionTriggerArea = area;
        return true;
      }
  }
  return false;
}

int TriggeredMissionArea::TriggerObjectsCount() {
  const TriggeredMissionArea* area = OperateMissionTriggerArea.get();
  return area ? static_cast<int>(area->TargetMissionObject.size()) : 0;
}

GameObject* TriggeredMissionArea::GetTargetObjBuIdx(int num) {
  const TriggeredMissionArea* area = OperateMissionTriggerArea.get();
  // Null covers no selected area and an index out of range, and an empty or dead target slot reads
  // as null too.
  if (!area || num < 0 || num >= static_cast<int>(area->TargetMissionObject.size())) return nullptr;
  return area->TargetMissionObject[static_cast<std::size_t>(num)].get();
}

void TriggeredMissionArea::OnTriggerEnter2D(Collider2D& other) {
  // One entry per entering collider: an object with two colliders is listed twice, and as each
  // exit erases one entry, it counts as inside until both have left.
  CollidedObjectArray.emplace_back(&other.gameObject());
  // The watcher starts when the list gains its first entry and ends by itself once the list is
  // empty.
  if (CollidedObjectArray.size() == 1) StartRoutine(WatchForRealExitedObject());
}

void TriggeredMissionArea::OnTriggerExit2D(Collider2D& other) {
  GameObject* object = &other.gameObject();
  auto it = std::find_if(CollidedObjectArray.begin(), CollidedObjectArray.end(),
                         [object](const Ref<GameObject>& o) { return o.get() == object; });
  if (it != CollidedObjectArray.end()) CollidedObjectArray.erase(it);
}

Routine TriggeredMissionArea::WatchForRealExitedObject() {
  co_await NextFrame();
  while (!CollidedObjectArray.empty()) {
    // A destroyed object leaves a null handle that the pointer comparison in OnTriggerExit2D can't
    // match, so it is dropped here.
    std::erase_if(CollidedObjectArray, [](const Ref<GameObject>& o) { return !o; });
    co_await NextFrame();
  }
}

void TriggeredMissionArea::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("TargetMissionObject", TargetMissionObject);
  r.State("CollidedObjectArray", CollidedObjectArray);
}

void TriggeredMissionArea::Describe(ClassBuilder& t) {
  t.Summary("A mission area: a big ball lying in it steers the ball towards one of its targets.");
}
