#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

/// An on/off switch: a click flips isOn and reports the new state.
class Toggle final : public Selectable {
 public:
  bool isOn = true;
  /// Shown while on (the check mark).
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  /// Sets the state; reports it when it changed.
  void SetIsOn(bool on);
  /// Sets the state without reporting it (restoring saved settings).
  void SetIsOnWithoutNotify(bool on);

  void UpdateVisuals() override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnEnable() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void ShowGraphic();
};
