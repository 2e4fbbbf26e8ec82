#include "engine/ui/UILayoutInputs.h"

#include <bit>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
/// Bit for bit: a value that changed only in the sign of a zero, or a NaN, still counts as changed
/// or unchanged exactly as a fresh layout would see it.
template <class Values>
bool SameBits(const Values& a, const Values& b) {
  return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
}
}  // namespace

UILayoutInputs::CanvasValues UILayoutInputs::ValuesOf(const Canvas& c) {
  return {c.referenceResolution.x,
          c.referenceResolution.y,
          c.matchWidthOrHeight,
          c.constantScaleFactor,
          std::bit_cast<float>(c.sortingOrder),
          c.aspect,
          c.scaleFactor()};
}

UILayoutInputs::RectValues UILayoutInputs::ValuesOf(const RectTransform& r, const Transform& t) {
  return {r.anchorMin.x,
          r.anchorMin.y,
          r.anchorMax.x,
          r.anchorMax.y,
          r.pivot.x,
          r.pivot.y,
          r.anchoredPosition.x,
          r.anchoredPosition.y,
          r.sizeDelta.x,
          r.sizeDelta.y,
          t.localScale.x,
          t.localScale.y,
          r.shiftedSinceLayout() ? 1.f : 0.f};
}

void UILayoutInputs::Begin(Vec2 screen) {
  begun_ = true;
  treeVersion_ = GameObject::treeVersion();
  screen_ = screen;
  canvases_.clear();
  rects_.clear();
  graphics_.clear();
}

void UILayoutInputs::NoteCanvas(const Canvas& canvas) { canvases_.push_back({&canvas, ValuesOf(canvas)}); }

void UILayoutInputs::NoteRect(const RectTransform& rect, const Transform& transform) {
  rects_.push_back({&rect, &transform, ValuesOf(rect, transform)});
}

void UILayoutInputs::NoteGraphic(const Graphic& graphic) { graphics_.push_back({&graphic, graphic.raycastTarget}); }

bool UILayoutInputs::TreeHolds() const { return begun_ && treeVersion_ == GameObject::treeVersion(); }

bool UILayoutInputs::Hold(Vec2 screen) const {
  if (!TreeHolds() || !SameBits(std::array{screen.x, screen.y}, std::array{screen_.x, screen_.y})) return false;
  for (const CanvasEntry& e : canvases_)
    if (!SameBits(ValuesOf(*e.canvas), e.values)) return false;
  for (const RectEntry& e : rects_)
    if (!SameBits(ValuesOf(*e.rect, *e.transform), e.values)) return false;
  for (const GraphicEntry& e : graphics_)
    if (e.graphic->raycastTarget != e.raycastTarget) return false;
  return true;
}
