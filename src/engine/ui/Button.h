#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

/// Fires onClick when released over itself after a press on itself, while interactable.
class Button final : public Selectable {
 public:
  UIEvent<> onClick;

  /// Clicks it as the player would (nothing while not interactable or not active).
  void Press();
  void OnPointerClick(const PointerEventData& e) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
