#pragma once
#include <functional>

#include "engine/core/Routine.h"

/// The swing of a prop's opening state between 0 (closed) and 1 (open), shared by the switchers,
/// their doors and the teleports: it runs as a routine of the component that owns the fields.
struct AnimaSwing final {
  /// Each frame moves state towards 0 while toClosed is set, else towards 1, by the frame time ×
  /// speed, calling shown after each move; once the end is reached or passed the state is set
  /// exactly to it and animating is cleared.
  static Routine Run(float& state, const float& speed, const bool& toClosed, bool& animating,
                     std::function<void()> shown);
};
