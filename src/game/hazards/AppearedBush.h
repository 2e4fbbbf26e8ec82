#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

class GameObject;
class WaterpumpObject;

/// A bush that grows out of the ground once a water pump has lost the side it watches: hidden and
/// without colliders until then, it comes up after a delay and grows to its full size.
class AppearedBush final : public Component {
 public:
  // --- designer ---
  /// The pump it watches.
  Ref<WaterpumpObject> RefToWaterpumpObj;
  /// True waits for the pump's right side, false for its left; a pump broken on both sides counts for either.
  bool IsRightOrLeftDestroyAppear = false;
  /// Seconds from the pump's breaking to the bush's coming up.
  float DefaultDelayForObjectAppear = 2.f;
  /// Growth per second, from nothing to the full size at 1.
  float AnimationSpeed = 1.f;
  /// Shown when the bush comes up (optional).
  Ref<GameObject> AdditionalPartsToChange;

  // --- run-time ---
  /// The full scale, remembered at start.
  Vec3 DefaultScale{1.f, 1.f, 1.f};
  /// Growth so far, 0 to 1.
  float growth = 0.f;
  /// It has come up (and may still be growing).
  bool appeared = false;

  /// The watched pump has lost the watched side.
  bool PumpQualifies() const;
  /// Shows or hides the first child and switches all its colliders on or off.
  void ChangeChildState(bool shown);

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine DoBushAppearWait();
};
