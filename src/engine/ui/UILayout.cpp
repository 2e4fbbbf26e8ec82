/*
 * Flattens the active canvases into a list of elements in draw order and answers pointer queries,
 * either from that list or by climbing an object's parents. A run first asks the record of the
 * last layout's inputs whether it still holds; if not, it walks each root canvas depth first and
 * refills the elements, scroll views, widgets and the record together. The kept component pointers
 * are raw, so they are used only once the tree check has passed or right after a fresh walk.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace {
/// What a class of component is to the layout, learned once per class: one lookup per component
/// instead of one for each kind the layout asks about.
enum LayoutRole : unsigned char {
  kLayoutKnown = 1,
  kLayoutCanvas = 2,
  kLayoutRect = 4,
  kLayoutScroll = 8,
  kLayoutSelectable = 16,
  kLayoutGraphic = 32,
  kLayoutPointerTarget = 64,
};

// The casts run for the first component of a class; later ones read the stored byte. The known bit
// keeps a class without any role from being probed again, since its entry is 1 and not 0. A class
// that is both a graphic and a pointer target stores 1 + 32 + 64 = 97.
unsigned LayoutRolesOf(Component* c) {
  static std::vector<unsigned char> roles;  // per class index, 0 while not known
  auto i = static_cast<std::size_t>(c->classIndex());
  if (i >= roles.size()) roles.resize(i + 1, 0);
  if (roles[i] == 0) {
    unsigned r = kLayoutKnown;
    if (dynamic_cast<Canvas*>(c)) r |= kLayoutCanvas;
    if (dynamic_cast<RectTransform*>(c)) r |= kLayoutRect;
    if (dynamic_cast<ScrollRect*>(c)) r |= kLayoutScroll;
    if (dynamic_cast<Selectable*>(c)) r |= kLayoutSelectable;
    if (dynamic_cast<Graphic*>(c)) r |= kLayoutGraphic;
    if (dynamic_cast<PointerTarget*>(c)) r |= kLayoutPointerTarget;
    roles[i] = static_cast<unsigned char>(r);
  }
  return roles[i];
}

// Rects that do not meet give a size of zero, never a negative one: spans 0..10 and 20..30 give x0
// = 20, x1 = 10 and a width of max(0, -10) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

std::vector<Canvas*> RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::Enabled()) {
    if (!c->isActiveAndEnabled() || c->gameObject().destroyed()) continue;
    GameObject* parent = c->gameObject().parent();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;  // nested canvases draw with their root
    out.push_back(c);
  }
  // Stable, so canvases with equal sortingOrder keep their order in Canvas::Enabled().
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}
}  // namespace

/// What the layout needs of an object's components, found in one pass over them.
struct UILayout::Parts {
  Canvas* canvas = nullptr;
  RectTransform* rect = nullptr;
  ScrollRect* scroll = nullptr;
  bool receivesPresses = false;
};

// The first component of each kind wins. Besides filling the parts, this adds to selectables_ and
// the input record, so call it once per object and layout.
UILayout::Parts UILayout::PartsOf(const GameObject& object) {
  Parts parts;
  for (auto& owned : object.components()) {
    Component* c = owned.get();
    if (c->destroyed()) continue;
    unsigned roles = LayoutRolesOf(c);
    if (roles == kLayoutKnown) continue;
    if ((roles & kLayoutCanvas) && !parts.canvas) parts.canvas = static_cast<Canvas*>(c);
    if ((roles & kLayoutRect) && !parts.rect) parts.rect = static_cast<RectTransform*>(c);
    if ((roles & kLayoutScroll) && !parts.scroll) parts.scroll = static_cast<ScrollRect*>(c);
    // Canvas, rect and scroll view are taken even when disabled; the roles below count only while
    // enabled.
    if (!c->enabled()) continue;
    if (roles & kLayoutSelectable) {
      auto* widget = static_cast<Selectable*>(c);
      // Comes before Visit lays out this rect and the children's, so what the widget changes there
      // enters this layout.
      widget->UpdateVisuals();
      selectables_.push_back(widget);
    }
    if (roles & kLayoutGraphic) {
      auto* graphic = static_cast<Graphic*>(c);
      // Noted even when it takes no presses, so that switching raycastTarget on later is seen as a
      // change.
      inputs_.NoteGraphic(*graphic);
      if (graphic->raycastTarget) parts.receivesPresses = true;
    }
    if (roles & kLayoutPointerTarget) parts.receivesPresses = true;
  }
  return parts;
}

void UILayout::Run(Vec2 screen) {
  if (!UpToDate(screen)) LayOut(screen);
  bool moved = false;
  // AfterLayout stands left of the ||, so each scroll view gets its call even after an earlier one
  // has moved.
  for (ScrollRect* s : scrollViews_) moved = s->AfterLayout() || moved;
  // A scroll view that moved its content leaves the rects below it stale.
  if (moved) LayOut(screen);
}

bool UILayout::UpToDate(Vec2 screen) {
  if (!inputs_.TreeHolds()) return false;
  // As a layout would, before it reads the rects: a slider stretches its fill to its value here.
  // A widget that switches something on or off changes the tree, and the layout is due.
  for (Selectable* widget : selectables_) {
    widget->UpdateVisuals();
    // Asked after each widget, because a tree change may have removed a later entry of the list.
    if (!inputs_.TreeHolds()) return false;
  }
  return inputs_.Hold(screen);
}

void UILayout::LayOut(Vec2 screen) {
  ++layoutsDone_;
  // The tree version is taken before the walk, so a widget that switches something during it makes
  // the next check fail.
  inputs_.Begin(screen);
  elements_.clear();
  scrollViews_.clear();
  selectables_.clear();
  for (Canvas* canvas : RootCanvases()) {
    Rect area = canvas->Area(screen);
    float sf = canvas->ScaleFactor({area.width, area.height});
    canvas->SetScaleFactor(sf);
    // Noted after the scale factor is set, as that factor is part of the recorded values.
    inputs_.NoteCanvas(*canvas);
    RectTransform::Frame root;
    // Pixels to canvas units: 1920 pixels at a factor of 2 are 960 units. Visit multiplies them
    // back.
    root.local = {area.x / sf, area.y / sf, area.width / sf, area.height / sf};
    UIElement top;
    top.scaleFactor = sf;
    top.clip = {0.f, 0.f, screen.x, screen.y};
    Visit(canvas->gameObject(), root, top);
  }
}

void UILayout::Visit(GameObject& object, const RectTransform::Frame& parent, const UIElement& inherited) {
  if (!object.activeSelf() || object.destroyed()) return;
  const Parts parts = PartsOf(object);

  RectTransform::Frame frame = parent;
  // Only the object LayOut starts from inherits no object, so a nested canvas is placed like an
  // ordinary rect.
  const bool isCanvas = parts.canvas != nullptr && inherited.object == nullptr;
  if (RectTransform* rt = parts.rect) {
    inputs_.NoteRect(*rt, object.transform());
    // A root canvas covers its area of the screen, whatever its own rect says.
    if (!isCanvas) frame = rt->Layout(parent, {object.transform().localScale.x, object.transform().localScale.y});
    rt->SetComputed(frame, parent, inherited.scaleFactor);
  }
  UIElement e = inherited;
  e.object = &object;
  Rect canvasRect = frame.ToCanvas();
  float sf = inherited.scaleFactor;
  e.rect = {canvasRect.x * sf, canvasRect.y * sf, canvasRect.width * sf, canvasRect.height * sf};
  e.scale = frame.scale;
  e.raycast = parts.receivesPresses;
  elements_.push_back(e);

  // The scroll view itself keeps the inherited clip; its rect limits only what lies below it, and
  // nested views narrow the area further.
  UIElement below = e;
  if (ScrollRect* scroll = parts.scroll; scroll && scroll->enabled()) {
    scrollViews_.push_back(scroll);
    below.clip = below.clipped ? Intersect(below.clip, e.rect) : e.rect;
    below.clipped = true;
  }
  for (std::size_t i = 0; i < object.children().size(); ++i) Visit(*object.children()[i], frame, below);
}

// Searches from the back, as later elements are drawn on top. The result points into elements_ and
// is invalid after the next layout.
const UIElement* UILayout::Hit(Vec2 p) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->raycast && it->Contains(p)) return &*it;
  return nullptr;
}

// The climb ends at the nearest object with a canvas, whose own targets are still tried.
PointerTarget* UILayout::HandlerOf(GameObject* object) {
  for (GameObject* g = object; g; g = g->parent()) {
    for (PointerTarget* t : g->GetComponents<PointerTarget>())
      if (t->enabled()) return t;
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

// Passes over enabled targets that take no drags, so a press and a drag on one object can go to
// different targets.
PointerTarget* UILayout::DragHandlerOf(GameObject* object) {
  for (GameObject* g = object; g; g = g->parent()) {
    for (PointerTarget* t : g->GetComponents<PointerTarget>())
      if (t->enabled() && t->HandlesDrag()) return t;
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}
