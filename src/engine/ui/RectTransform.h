#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

/// The rectangle of a UI object, placed inside its parent's rectangle by anchors (fractions of the
/// parent), a pivot (fraction of its own size), an anchored position and a size delta, all in canvas
/// units. The object's local scale (x, y) scales it about its pivot, children included.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// Pivot position relative to the anchors' reference point.
  Vec2 anchoredPosition;
  /// Size beyond the distance between the anchors (the size itself when both anchors coincide).
  Vec2 sizeDelta{100.f, 100.f};

  /// Where a rect is in the canvas: its own unscaled rect in its parent's frame, and how that frame
  /// maps into canvas units (canvas = origin + scale * local, per axis).
  struct Frame {
    Rect local;
    Vec2 origin;
    Vec2 scale{1.f, 1.f};
    Rect ToCanvas() const;
  };

  /// This rect's frame inside its parent's frame; localScale scales it about the pivot.
  Frame Layout(const Frame& parent, Vec2 localScale) const;
  /// Stores the result of the layout pass: this rect's frame, its parent's, and pixels per canvas unit.
  void SetComputed(const Frame& frame, const Frame& parent, float scaleFactor);

  /// Rect in canvas units, origin at the canvas's lower-left corner (latest layout).
  const Rect& rect() const { return rect_; }
  /// Rect in screen pixels, origin bottom-left (latest layout).
  const Rect& screenRect() const { return screenRect_; }
  /// Screen pixels per unit of anchoredPosition (latest layout).
  Vec2 pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Moves the rect by a distance in pixels at once, until the next layout recomputes it.
  void ShiftComputed(Vec2 pixels);
  /// The screen rect was moved by hand since the latest layout (which is then due again).
  bool shiftedSinceLayout() const { return shifted_; }

  void Reflect(Reflector& r) override;

 private:
  Rect rect_;
  Rect screenRect_;
  Vec2 pixelsPerUnit_{1.f, 1.f};
  bool shifted_ = false;
};
