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
/// What the layout needs of an object's components, found in one pass over them: the layout
/// visits every object of every canvas in every frame.
struct LayoutParts {
  Canvas* canvas = nullptr;
  RectTransform* rect = nullptr;
  ScrollRect* scroll = nullptr;
  bool receivesPresses = false;
};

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

LayoutParts LayoutPartsOf(const GameObject& object) {
  LayoutParts parts;
  for (auto& owned : object.components()) {
    Component* c = owned.get();
    if (c->destroyed()) continue;
    unsigned roles = LayoutRolesOf(c);
    if (roles == kLayoutKnown) continue;
    if ((roles & kLayoutCanvas) && !parts.canvas) parts.canvas = static_cast<Canvas*>(c);
    if ((roles & kLayoutRect) && !parts.rect) parts.rect = static_cast<RectTransform*>(c);
    if ((roles & kLayoutScroll) && !parts.scroll) parts.scroll = static_cast<ScrollRect*>(c);
    if (!c->enabled()) continue;
    if (roles & kLayoutSelectable) static_cast<Selectable*>(c)->UpdateVisuals();
    if ((roles & kLayoutGraphic) && static_cast<Graphic*>(c)->raycastTarget) parts.receivesPresses = true;
    if (roles & kLayoutPointerTarget) parts.receivesPresses = true;
  }
  return parts;
}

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
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}
}  // namespace

void UILayout::Run(Vec2 screen) {
  std::vector<ScrollRect*> scrollViews;
  LayOut(screen, scrollViews);
  bool moved = false;
  for (ScrollRect* s : scrollViews) moved = s->AfterLayout() || moved;
  // A scroll view that moved its content leaves the rects below it stale.
  if (moved) LayOut(screen, scrollViews);
}

void UILayout::LayOut(Vec2 screen, std::vector<ScrollRect*>& scrollViews) {
  elements_.clear();
  scrollViews.clear();
  for (Canvas* canvas : RootCanvases()) {
    Rect area = canvas->Area(screen);
    float sf = canvas->ScaleFactor({area.width, area.height});
    canvas->SetScaleFactor(sf);
    RectTransform::Frame root;
    root.local = {area.x / sf, area.y / sf, area.width / sf, area.height / sf};
    UIElement top;
    top.scaleFactor = sf;
    top.clip = {0.f, 0.f, screen.x, screen.y};
    Visit(canvas->gameObject(), root, top, scrollViews);
  }
}

void UILayout::Visit(GameObject& object, const RectTransform::Frame& parent, const UIElement& inherited,
                     std::vector<ScrollRect*>& scrollViews) {
  if (!object.activeSelf() || object.destroyed()) return;
  const LayoutParts parts = LayoutPartsOf(object);

  RectTransform::Frame frame = parent;
  const bool isCanvas = parts.canvas != nullptr && inherited.object == nullptr;
  if (RectTransform* rt = parts.rect) {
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

  UIElement below = e;
  if (ScrollRect* scroll = parts.scroll; scroll && scroll->enabled()) {
    scrollViews.push_back(scroll);
    below.clip = below.clipped ? Intersect(below.clip, e.rect) : e.rect;
    below.clipped = true;
  }
  for (std::size_t i = 0; i < object.children().size(); ++i) Visit(*object.children()[i], frame, below, scrollViews);
}

const UIElement* UILayout::Hit(Vec2 p) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->raycast && it->Contains(p)) return &*it;
  return nullptr;
}

PointerTarget* UILayout::HandlerOf(GameObject* object) {
  for (GameObject* g = object; g; g = g->parent()) {
    for (PointerTarget* t : g->GetComponents<PointerTarget>())
      if (t->enabled()) return t;
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

PointerTarget* UILayout::DragHandlerOf(GameObject* object) {
  for (GameObject* g = object; g; g = g->parent()) {
    for (PointerTarget* t : g->GetComponents<PointerTarget>())
      if (t->enabled() && t->HandlesDrag()) return t;
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}
