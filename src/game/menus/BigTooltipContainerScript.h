#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The full-screen tutorial tooltip's container, kept across scene loads.
class BigTooltipContainerScript final : public Component {
 public:
  /// The tooltip text area the tooltip manager writes into.
  Ref<GameObject> bigTooltipTextRect;

  /// Back to play.
  void CloseBigTooltip();

  void Awake() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
