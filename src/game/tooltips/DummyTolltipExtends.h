#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class Canvas;
class RectTransform;

/// The extras of the tooltip bubble, on its text: the two bubble pictures, the dimming overlay of
/// pausing tooltips, the corners of the area bubbles are placed in, and the bubble's close control.
class DummyTolltipExtends final : public Component {
 public:
  /// Bubble pictures with the tail on the left and on the right (sprite names).
  std::string LeftAlignedSprite;
  std::string RightAlignedSprite;
  /// Dims the play field while a tooltip pauses the game.
  Ref<GameObject> ToneObject;
  /// The top-left and bottom-right corners of the placing area: markers directly on the bubble
  /// layer's canvas.
  Ref<RectTransform> LeftBoundCorner;
  Ref<RectTransform> RightBoundCorner;

  /// Maps a screen position (pixels from the lower-left corner) into the placing area, in units
  /// of the canvas from its lower-left corner: the position's share of the canvas's screen area,
  /// clamped to [0, 1] on each axis, taken between the corners.
  Vec2 GetCanvaspoint(float x, float y) const;
  /// The bubble's close control.
  void HideToolTip();

  /// The canvas the bubble is drawn on, and its size in canvas units on the current screen.
  Canvas* LayerCanvas() const;
  Vec2 CanvasSize() const;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Vec2 CornerPoint(const RectTransform* corner, Vec2 canvasSize, Vec2 fallback) const;
};
