#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

/// Fires onClick when released over itself after a press on itself, while interactable; a
/// hold-to-use button listens to onPointerDown and onPointerUp (the release goes to the pressed
/// button wherever the pointer is then).
class Button final : public Selectable {
 public:
  UIEvent<> onClick;
  UIEvent<> onPointerDown;
  UIEvent<> onPointerUp;
  /// Fires instead of onClick while not interactable, so a locked button can say why.
  UIEvent<> onDisabledClick;

  /// Clicks it as the player would (nothing while not interactable or not active).
  void Press();
  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
