#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"

/// A widget the player presses, with an on/off switch and tints of its target graphic.
class Selectable : public PointerTarget {
 public:
  bool interactable = true;
  /// The graphic tinted by the widget's state (often the image on the same object).
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Held down by the pointer right now.
  bool pressed() const { return pressed_; }
  /// Brings the drawn state up to date (tint, check mark, fill); called by the UI pass before layout.
  virtual void UpdateVisuals();

  bool IsInteractive() const override { return interactable; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  bool pressed_ = false;
};
