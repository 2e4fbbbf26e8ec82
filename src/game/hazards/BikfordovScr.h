#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/hazards/InteractableItem.h"

class GameObject;
class SwitchedSprite;

/// A fuse: once lit it burns down in `ActivationDelay` seconds, showing its pictures as it goes,
/// raising its burning event every frame and its burnt-down event at the end.
class BikfordovScr final : public Component {
 public:
  /// Seconds the fuse burns (designer).
  float ActivationDelay = 0.f;
  /// Burn position gained per second; 1 / `ActivationDelay` from the start when the delay is set.
  float ActivationSpeed = 1.f;
  /// Burn position, 0 to 1.
  float animTime = 0.f;
  /// The object whose `SwitchedSprite` shows the fuse.
  Ref<GameObject> BikfordovSprite;
  Ref<SwitchedSprite> SWsprite;
  /// Raised every frame while the fuse burns.
  InteractableItem to_interactable_otherUpdate;
  /// Raised once when it has burnt down.
  InteractableItem to_interactable_otherDestroy;

  /// Adds a handler to the burning event.
  void leave_callbackUpdate(InteractableItem::OnInteractableSignal exEvent);
  /// Adds a handler to the burnt-down event.
  void leave_callbackDestroy(InteractableItem::OnInteractableSignal exEvent);
  /// Lights the fuse from its start (a fuse already burning starts again).
  void startBikfordovAnimation();
  float GetCurrAnimaTime() const { return animTime; }
  /// Shows the fuse picture for a burn position.
  void switchSprite(float time);
  bool isBurning() const { return burn_.IsRunning(); }

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine AnimStop();
  RoutineHandle burn_;
};
