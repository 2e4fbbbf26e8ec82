#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BoxHand;

/// A click button: pressing it makes its box hand push.
class UserClickActivated final : public Component {
 public:
  /// The box hand the button drives; none leaves the button without effect.
  Ref<BoxHand> TargetClickObj;

  void OnMouseDown() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
