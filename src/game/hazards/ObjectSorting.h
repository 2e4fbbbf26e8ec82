#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;

/// A depth sorter: its picture goes behind what is below it and in front of what is above it,
/// judged by the objects inside its area (the last one to enter decides).
class ObjectSorting final : public Component {
 public:
  /// Objects inside its area, in entry order.
  std::vector<Ref<GameObject>> coollidedVelocityList;

  /// Sorting order of its picture while the deciding object is below it, and otherwise.
  static constexpr int kBehindOrder = 0;
  static constexpr int kInFrontOrder = 3;
  /// Seconds after start at which the list is cleared once.
  static constexpr float kClearDelay = 2.f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  /// Forgets every object in the area.
  void ClearStatic();
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine ClearAfterStart();
};
