#pragma once
#include <string>

class Animator;

/// Implemented by a component that wants to hear of the states that list its type in their
/// `hooks`. Called from the animator's update, in that order: exit of the old state, enter of the new.
class AnimatorStateHooks {
 public:
  virtual ~AnimatorStateHooks() = default;
  /// The state was entered (also the default state, at the animator's first update).
  virtual void OnStateEnter(Animator&, const std::string& /*state*/) {}
  /// Every animator update while in the state, after the clip was applied.
  virtual void OnStateUpdate(Animator&, const std::string& /*state*/) {}
  /// The state is being left.
  virtual void OnStateExit(Animator&, const std::string& /*state*/) {}
};
