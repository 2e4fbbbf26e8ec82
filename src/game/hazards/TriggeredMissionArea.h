#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;

/// A mission area: a trigger area that records what lies inside it and lists the targets a ball
/// is steered to when it hits a placed big ball lying in the area.
class TriggeredMissionArea final : public Component {
 public:
  // --- designer ---
  std::vector<Ref<GameObject>> TargetMissionObject;

  // --- run-time ---
  /// Objects inside, in entry order.
  std::vector<Ref<GameObject>> CollidedObjectArray;

  /// The mission areas of the level, filled on first use (and again in a level whose areas are new).
  static inline std::vector<Ref<TriggeredMissionArea>> MissionTriggersArray;
  /// The area found by the latest `IsCollidedOnTrigger`.
  static inline Ref<TriggeredMissionArea> OperateMissionTriggerArea;

  /// Whether some mission area holds the object; the first that does becomes the operated one.
  static bool IsCollidedOnTrigger(const GameObject& CollidedObject);
  /// The number of targets of the operated area.
  static int TriggerObjectsCount();
  /// Target number num of the operated area; none out of range.
  static GameObject* GetTargetObjBuIdx(int num);

  static void ResetForNewRun();

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine WatchForRealExitedObject();
};
