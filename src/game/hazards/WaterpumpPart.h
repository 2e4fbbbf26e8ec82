#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class WaterpumpObject;

/// A side part (or the hull) of a water pump: a ball striking a side part fast enough, moving
/// inwards, knocks it off.
class WaterpumpPart final : public Component {
 public:
  enum class WaterPumpOjType : std::int32_t { HULL = 0, LEFTPART = 1, RIGHTPART = 2 };

  WaterPumpOjType UsingObjType = WaterPumpOjType::HULL;
  /// The pump.
  Ref<WaterpumpObject> Parent;
  /// A further object removed with the part.
  Ref<GameObject> PartReference;
  /// With a low-sensitivity pump the ball must be faster than the level's best launch / this.
  static constexpr float low_sensivity_velocity = 3.f;

  /// Removes `PartReference` and the part's own object.
  void DestroyThis();

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
