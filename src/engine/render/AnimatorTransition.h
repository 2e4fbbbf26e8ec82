#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/render/AnimatorCondition.h"

/// A change of state when all conditions hold (and, with hasExitTime, once the state's
/// normalized time reached exitTime). An empty `from` (or "Any State") leaves any state.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;
  /// Only for transitions from any state: whether it may re-enter the state it leaves.
  bool canTransitionToSelf = false;

  void Reflect(Reflector& r) {
    r.Field("from", from);
    r.Field("to", to);
    r.Field("conditions", conditions);
    r.Field("hasExitTime", hasExitTime);
    r.Field("exitTime", exitTime);
    r.Field("canTransitionToSelf", canTransitionToSelf);
  }
  bool fromAnyState() const { return from.empty() || from == "Any State"; }
};
