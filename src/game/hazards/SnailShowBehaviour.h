#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/AnimatorStateHooks.h"

/// A state hook of a snail's animator, listed in the hooks of its animation state. When the state that carries it is
/// left, the snail's hiding animation is over.
class SnailShowBehaviour final : public Component, public AnimatorStateHooks {
 public:
  void OnStateExit(Animator& animator, const std::string& state) override;
  static void Describe(ClassBuilder& t);
};
