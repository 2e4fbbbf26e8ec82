#pragma once
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"

class Text;

/// A text whose colour cycles once a second through three channel curves; its alpha stays.
class GoalHoleTextPopup final : public Component {
 public:
  /// Red, green and blue over the one-second cycle (time 0..1); white without designer keys.
  Curve RChannelColorRadial = Curve::Constant(1.f);
  Curve GChannelColorRadial = Curve::Constant(1.f);
  Curve BChannelColorRadial = Curve::Constant(1.f);
  /// The text coloured (designer).
  Ref<Text> ColoredText;
  /// Position in the one-second cycle, seconds.
  float loopingTimer = 0.f;

  /// Deactivates the text's parent object (the text's own object when it has no parent).
  void Hide();
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
