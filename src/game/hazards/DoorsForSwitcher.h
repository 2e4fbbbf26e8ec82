#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BoxCollider2D;
class SwitcherDorsObj;
class SwitchedSprite;

/// A door a switcher opens and closes: a solid bar while closed, open to the ball while open; its
/// pictures swing between closed (0) and open (1).
class DoorsForSwitcher final : public Component {
 public:
  /// The door is meant to be open.
  bool activatedState = false;
  /// The solid bar: enabled while the door is closed.
  Ref<BoxCollider2D> BoxDoorObj;
  /// A switcher whose signals this door obeys as well.
  Ref<SwitcherDorsObj> TargetSwitcher;
  Ref<SwitchedSprite> SwSprite;
  float AnimaState = 0.f;
  /// Per second.
  float AnimaSpeed = 0.1f;
  bool ChangeAnamaToClose = false;
  bool isAnimating = false;

  /// The door is closed (its bar is on).
  bool state() const;
  /// Refused while the door swings, and when it is not meant to be open and obeys no switcher.
  void OpenDoors();
  /// Refused while the door swings, and when it is meant to be open and obeys no switcher.
  void closeDoors();

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void Swing(bool toClosed);
  void ShowPicture();
};
