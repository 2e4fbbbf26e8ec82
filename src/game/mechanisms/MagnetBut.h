#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MagnetObj;
class SwitchedSprite;

/// The button the player touches to switch a magnet on: a press shows it pressed, the release
/// starts the magnet's wave; a touch that comes near it starts the wave too.
class MagnetBut final : public Component {
 public:
  /// The magnet it switches on.
  Ref<MagnetObj> MagnetPtr;
  /// Three looks: 0 normal, 1 pressed, 2 disabled.
  Ref<SwitchedSprite> SwSprite;
  /// The button is enabled.
  bool currState = true;
  /// The circle collider's radius is multiplied by this at set-up, so fingers find it.
  float TouchMultiplyCoeff = 2.2f;
  /// World units: a touch nearer than this starts the wave.
  float activationRadius = 1.5f;
  /// The proximity trigger is cooling down.
  bool DisableTouchToggle = false;

  /// Seconds the proximity trigger rests after it fired.
  static constexpr float kCoolDown = 1.f;

  /// Enables or disables the button, showing look 0 or 2.
  void ChangeState(bool state);

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  bool TouchIsNear() const;
  void Show(int look);
  Routine CoolDown();
};
