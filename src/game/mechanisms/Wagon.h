#pragma once
#include "game/hazards/HelperObject.h"

/// A wagon on a rail between its start and its destination, pushed by a swipe: along the rail it
/// goes towards the destination, against it back towards the start, faster for a faster swipe.
/// A tap on a moving wagon stops it where it is.
class Wagon final : public HelperObject {
 public:
  /// The full length of the rail, remembered at set-up.
  float PrevSelectPosition = 0.f;

  /// Whether a swipe from press to release goes against the rail's direction (back to the start).
  static bool SwipeGoesBack(Vec3 rail, Vec2 press, Vec2 release);

  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
