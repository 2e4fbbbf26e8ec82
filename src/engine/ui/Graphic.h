#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/ui/UIDrawContext.h"

/// A drawn UI element (image or text) inside its rect.
class Graphic : public Component {
 public:
  Color color = Color::white();
  /// Whether presses stop at this element (and go to the widget it belongs to).
  bool raycastTarget = true;
  /// Multiplied into the colour by the widget that uses this graphic (pressed, disabled).
  Color tint = Color::white();

  /// Colour with the widget's tint.
  Color drawColor() const;
  /// Draws into rect (pixels, origin bottom-left); called by the UI pass each frame.
  virtual void Draw(const UIDrawContext& context, const Rect& rect) = 0;

  void Reflect(Reflector& r) override;
};
