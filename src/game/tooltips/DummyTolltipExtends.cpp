#include "game/tooltips/DummyTolltipExtends.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/tooltips/ToolTipManager.h"

HOLESHOT_COMPONENT(DummyTolltipExtends);

namespace {
Vec2 ScreenPixels() { return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }
}  // namespace

Canvas* DummyTolltipExtends::LayerCanvas() const { return GetComponentInParent<Canvas>(); }

Vec2 DummyTolltipExtends::CanvasSize() const {
  Canvas* canvas = LayerCanvas();
  if (!canvas) return ScreenPixels();
  Rect area = canvas->Area(ScreenPixels());
  float sf = canvas->ScaleFactor({area.width, area.height});
  return {area.width / sf, area.height / sf};
}

Vec2 DummyTolltipExtends::CornerPoint(const RectTransform* corner, Vec2 canvasSize, Vec2 fallback) const {
  // The markers sit on the canvas itself, so their place follows from their anchors at once, even
  // before the layer has been laid out for the first time.
  if (!corner) return fallback;
  return {corner->anchorMin.x * canvasSize.x + corner->anchoredPosition.x,
          corner->anchorMin.y * canvasSize.y + corner->anchoredPosition.y};
}

Vec2 DummyTolltipExtends::GetCanvaspoint(float x, float y) const {
  Vec2 size = CanvasSize();
  Vec2 topLeft = CornerPoint(LeftBoundCorner.get(), size, {0.f, size.y});
  Vec2 bottomRight = CornerPoint(RightBoundCorner.get(), size, {size.x, 0.f});
  // The canvas keeps the play field's shape, like the camera's viewport: shares of its screen area
  // are shares of what the camera shows, on any window.
  Canvas* canvas = LayerCanvas();
  Rect area = canvas ? canvas->Area(ScreenPixels()) : Rect{0.f, 0.f, ScreenPixels().x, ScreenPixels().y};
  float fx = area.width > 0.f ? Mathf::Clamp01((x - area.x) / area.width) : 0.f;
  float fy = area.height > 0.f ? Mathf::Clamp01((y - area.y) / area.height) : 0.f;
  return {topLeft.x + (bottomRight.x - topLeft.x) * fx, bottomRight.y + (topLeft.y - bottomRight.y) * fy};
}

void DummyTolltipExtends::HideToolTip() { ToolTipManager::HideCurrentSmallTooltip(); }

void DummyTolltipExtends::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("LeftAlignedSprite", LeftAlignedSprite);
  r.Field("RightAlignedSprite", RightAlignedSprite);
  r.Field("ToneObject", ToneObject);
  r.Field("LeftBoundCorner", LeftBoundCorner);
  r.Field("RightBoundCorner", RightBoundCorner);
}

void DummyTolltipExtends::Describe(ClassBuilder& t) {
  t.Method("HideToolTip", &DummyTolltipExtends::HideToolTip)
      .Method("GetCanvaspoint", &DummyTolltipExtends::GetCanvaspoint)
      .Summary("The tooltip bubble's pictures, overlay, placing area and close control.");
}
