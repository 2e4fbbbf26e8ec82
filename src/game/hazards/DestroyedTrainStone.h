#pragma once
#include "engine/core/Component.h"

/// A stone on the friendly train's track: the train running into it breaks it.
class DestroyedTrainStone final : public Component {
 public:
  /// Seconds from the train's contact to the stone's breaking.
  static constexpr float kBreakDelay = 0.1f;

  void OnCollisionEnter2D(Collision2D& collision) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine DelayedDestroy();
  bool hit_ = false;
};
