#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/AnimatorStateHooks.h"

/// A state hook of a snail's animator, listed in the hooks of its animation state. While the state that carries it is
/// entered and plays, the snail's hiding animation is on.
class SnailHideBehaviour final : public Component, public AnimatorStateHooks {
 public:
  void OnStateEnter(Animator& animator, const std::string& state) override;
  void OnStateUpdate(Animator& animator, const std::string& state) override;
  static void Describe(ClassBuilder& t);
};
