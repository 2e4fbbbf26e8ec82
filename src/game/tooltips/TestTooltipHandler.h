#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Keeps a bubble over a scene object every frame, placed as the tooltip manager places its
/// bubbles: for trying out the placing area on a level.
class TestTooltipHandler final : public Component {
 public:
  /// The bubble: a UI object on the tooltip layer's canvas, anchored at its lower-left corner.
  Ref<GameObject> TooltipObj;
  /// The scene object it follows.
  Ref<GameObject> HookedObj;

  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
