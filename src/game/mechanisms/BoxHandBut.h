#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BoxHand;
class SwitchedSprite;

/// The button of a box hand: a press shows it pressed, the release punches.
class BoxHandBut final : public Component {
 public:
  /// The hand it triggers.
  Ref<BoxHand> BoxPtrObj;
  /// Two looks: 0 normal, 1 pressed.
  Ref<SwitchedSprite> SwSprite;
  /// The circle collider's radius is multiplied by this at set-up, so fingers find it.
  float TouchMultiplyCoeff = 2.f;

  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void Show(int look);
};
