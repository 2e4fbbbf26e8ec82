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

namespace {
std::uint64_t BitsOfPair(float a, float b) { return std::bit_cast<std::uint64_t>(std::array{a, b}); }
std::uint64_t BitsOfPair(Vec2 v) { return BitsOfPair(v.x, v.y); }
}  // namespace

UILayoutInputs::RectValues UILayoutInputs::ValuesOf(const RectTransform& r, const Transform& t) {
  return {BitsOfPair(r.anchorMin),         BitsOfPair(r.anchorMax), BitsOfPair(r.pivot),
          BitsOfPair(r.anchoredPosition),  BitsOfPair(r.sizeDelta), BitsOfPair(t.localScale.x, t.localScale.y),
          r.shiftedSinceLayout() ? 1u : 0u};
}

void UILayoutInputs::Begin(Vec2 screen) {
  begun_ = true;
  treeVersion_ = GameObject::treeVersion();
  canvasesVersion_ = Canvas::EnabledVersion();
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

bool UILayoutInputs::TreeHolds() {
  if (!begun_) return false;
  if (treeVersion_ == GameObject::treeVersion()) return true;
  if (!CanvasTreesHold()) return false;
  // Nothing in the canvases' trees changed up to now, so nothing changed after now either.
  treeVersion_ = GameObject::treeVersion();
  return true;
}

// Versions only grow, and every change marks the changed object and its ancestors with the new
// value: a root still at or below the recorded value has seen no change below it. A canvas moved
// to another root marks that root on the way in, so the root it is under now is the one to ask.
bool UILayoutInputs::CanvasTreesHold() const {
  if (canvasesVersion_ != Canvas::EnabledVersion()) return false;
  for (const Canvas* canvas : Canvas::Enabled()) {
    const GameObject* top = &canvas->gameObject();
    while (top->parent()) top = top->parent();
    if (top->subtreeVersion() > treeVersion_) return false;
  }
  return true;
}

bool UILayoutInputs::Hold(Vec2 screen) {
  if (!TreeHolds() || !SameBits(std::array{screen.x, screen.y}, std::array{screen_.x, screen_.y})) return false;
  for (const CanvasEntry& e : canvases_)
    if (!SameBits(ValuesOf(*e.canvas), e.values)) return false;
  for (const RectEntry& e : rects_)
    if (ValuesOf(*e.rect, *e.transform) != e.values) return false;
  for (const GraphicEntry& e : graphics_)
    if (e.graphic->raycastTarget != e.raycastTarget) return false;
  return true;
}
