#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace {
bool ReceivesPresses(const GameObject& object) {
  for (auto& c : object.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* g = GameObject::As<Graphic>(c.get()); g && g->raycastTarget) return true;
    if (GameObject::As<PointerTarget>(c.get())) return true;
  }
  return false;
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
  for (auto& c : object.components())
    if (auto* s = GameObject::As<Selectable>(c.get()); s && !s->destroyed() && s->enabled()) s->UpdateVisuals();

  RectTransform::Frame frame = parent;
  const bool isCanvas = object.GetComponent<Canvas>() != nullptr && inherited.object == nullptr;
  if (auto* rt = object.GetComponent<RectTransform>()) {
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
  e.raycast = ReceivesPresses(object);
  elements_.push_back(e);

  UIElement below = e;
  if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled()) {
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
