/*
 * Places a rect inside its parent from anchors, pivot, offset and size. A Frame holds an unscaled
 * local rect with the scale and origin that map it to the canvas; Layout derives a child's frame
 * from its parent's, and SetComputed stores the outcome in canvas units and in pixels.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(RectTransform);

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

/// A rect through two opposite corners, whichever way round (negative scales mirror).
Rect Spanning(Vec2 a, Vec2 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
}  // namespace

Rect RectTransform::Frame::ToCanvas() const {
  return Spanning(origin + Mul(scale, {local.x, local.y}), origin + Mul(scale, {local.xMax(), local.yMax()}));
}

RectTransform::Frame RectTransform::Layout(const Frame& parent, Vec2 localScale) const {
  const Rect& p = parent.local;
  Vec2 anchorLow{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
  Vec2 anchorHigh{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
  // In a parent 200 wide, anchors 0 and 1 with a sizeDelta of -20 give 180; equal anchors leave
  // sizeDelta as the size.
  Vec2 size = anchorHigh - anchorLow + sizeDelta;
  Vec2 pivotAt = anchorLow + Mul(anchorHigh - anchorLow, pivot) + anchoredPosition;
  Vec2 low = pivotAt - Mul(size, pivot);

  Frame f;
  f.local = {low.x, low.y, size.x, size.y};
  // canvas(q) = parent(pivotAt + s * (q - pivotAt)) = parent.origin + parent.scale * (pivotAt * (1 - s) + s * q)
  f.scale = Mul(parent.scale, localScale);
  // Keeps the pivot in place while scaling: with scale 0.5 and the pivot at 100, the origin moves
  // by 50 and 100 still maps to 50 + 50.
  f.origin = parent.origin + Mul(parent.scale, Mul(pivotAt, Vec2{1.f - localScale.x, 1.f - localScale.y}));
  return f;
}

void RectTransform::SetComputed(const Frame& frame, const Frame& parent, float scaleFactor) {
  rect_ = frame.ToCanvas();
  screenRect_ = {rect_.x * scaleFactor, rect_.y * scaleFactor, rect_.width * scaleFactor, rect_.height * scaleFactor};
  // Uses the parent's scale, so this rect's own localScale is not included.
  pixelsPerUnit_ = parent.scale * scaleFactor;
  shifted_ = false;
}

void RectTransform::ShiftComputed(Vec2 pixels) {
  // Shifts add up until the next SetComputed, and rect_ stays unshifted.
  screenRect_.x += pixels.x;
  screenRect_.y += pixels.y;
  shifted_ = true;
}

void RectTransform::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("anchorMin", anchorMin);
  r.Field("anchorMax", anchorMax);
  r.Field("pivot", pivot);
  r.Field("anchoredPosition", anchoredPosition);
  r.Field("sizeDelta", sizeDelta);
  // Where the latest layout put it on the screen, for scripts that press widgets.
  r.Property<Rect>(
      "screenRect", [this] { return screenRect_; }, [](Rect) {});
}
