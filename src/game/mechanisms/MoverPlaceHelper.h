#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Collider2D;

/// A snail's companion area, used in two ways: as the place test under a carried snail (is the
/// spot free?) and, once press callbacks are registered, as a larger touch target that passes the
/// player's presses and releases on to the snail. Sits on an object with a trigger collider.
class MoverPlaceHelper final : public Component {
 public:
  /// A press or release passed on to the snail.
  using OnMouseActionSignal = std::function<void()>;

  /// The snail's own collider, never counted (nor collided with).
  Ref<Collider2D> OtherCollider;
  /// Nothing but the snail and the things that never block placing overlaps the area.
  bool isEnablePlacing = true;
  bool IsMouseCallbacksRegistred = false;
  OnMouseActionSignal onMouseDownActionSignal;
  OnMouseActionSignal onMouseUpActionSignal;

  /// The layer that does not block presses on what lies under it.
  static constexpr int kTouchTargetLayer = 1;

  bool IsEnablePlacing() const { return isEnablePlacing; }
  /// Never collides with other (the snail's collider); re-applied every frame.
  void SetIgnoreCollision(Collider2D* other);
  /// Switches the area's collider on or off.
  void ChangePlaceState(bool placeState);
  /// Makes this the snail's touch target: presses and releases on it call these.
  void RegisterMouseDownCallbacks(OnMouseActionSignal mouseDown, OnMouseActionSignal mouseUp);
  /// Whether a collider can block placing: not the snail's, not the placing field, a tooltip area,
  /// nor on the layers of place helpers and tooltips.
  bool Blocks(const Collider2D& other) const;

  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void IgnoreOther();
};
