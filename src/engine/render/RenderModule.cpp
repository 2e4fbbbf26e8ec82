/*
 * Turns the active scene into one frame on the render target. DrawFrame refreshes the target size,
 * has MakeView derive the world-to-pixel mapping and prepare the background, then runs DrawWorld
 * and the overlays. A background that fills the target is not painted at once but left waiting in
 * Graphics, so DrawWorld must finish it before anything other than a sprite draws. The module also
 * lends Input its coordinate conversions for as long as it lives.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderView.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
// Without a camera the world is still shown, as a camera at the origin would show it.
constexpr float kFallbackOrthographicSize = 5.f;
const Color kFallbackBackground{0.12f, 0.12f, 0.14f, 1.f};

// The main camera is looked up on every call, so a change of camera takes effect at once. Without
// one, points pass through unchanged.
Vec2 WorldToScreen(Vec2 world) {
  Camera* camera = Camera::main();
  return camera ? Vec2(camera->WorldToScreenPoint(world)) : world;
}
Vec2 ScreenToWorld(Vec2 screen) {
  Camera* camera = Camera::main();
  return camera ? Vec2(camera->ScreenToWorldPoint(screen)) : screen;
}
}  // namespace

RenderModule::RenderModule(Engine& engine)
    : engine_(engine), graphics_(std::make_unique<Graphics>(engine.contentDir() / "sprites")) {
  SortingLayers::Load(engine.contentDir() / "settings" / "sorting.json");
  std::string error;
  // A failure here is logged and construction goes on; MakeView gives up on a frame when there is
  // no renderer.
  if (!graphics_->OpenOffscreen(kDefaultWidth, kDefaultHeight, error)) Log::Error(error);
  Input::worldToScreen = WorldToScreen;
  Input::screenToWorld = ScreenToWorld;
}

RenderModule::~RenderModule() {
  Input::worldToScreen = nullptr;
  Input::screenToWorld = nullptr;
}

void RenderModule::Render() {
  if (graphics_->hasWindow() || drawHeadless) DrawFrame();
}

bool RenderModule::MakeView(RenderView& view) {
  view.graphics = graphics_.get();
  view.renderer = graphics_->renderer();
  if (!view.renderer) return false;
  auto height = static_cast<float>(graphics_->height());
  Camera* camera = Camera::main();
  // On a target 960 high, a camera rect with y 0 and height 480 has yMax 480, so its viewport
  // starts at pixel row 480: the lower half.
  Rect r = camera ? camera->pixelRect() : Rect(0, 0, static_cast<float>(graphics_->width()), height);
  // Camera rectangles count from the bottom; the target's pixels from the top.
  view.viewport = {r.x, height - r.yMax(), r.width, r.height};
  // The orthographic size is half the visible height, so the fallback shows 10 units: 96 pixels
  // each on a viewport 960 high.
  view.pixelsPerUnit = camera ? camera->pixelsPerUnit() : r.height / (2.f * kFallbackOrthographicSize);
  view.worldCenter = camera ? Vec2(camera->transform().position()) : Vec2{};
  view.pixelCenter = {view.viewport.x + r.width * 0.5f, view.viewport.y + r.height * 0.5f};
  Color bg = camera ? camera->backgroundColor : kFallbackBackground;
  bool fullView = view.viewport.x <= 0.f && view.viewport.y <= 0.f && view.viewport.w >= graphics_->width() &&
                  view.viewport.h >= height;
  if (fullView)
    graphics_->ClearUnderNextCopy(bg);  // done by the first sprite's copy (DrawWorld)
  else
    graphics_->Clear(Color::black());
  // The black clear above covers the whole target, so the area around a smaller viewport is black
  // and just the viewport gets the background colour.
  if (!fullView) {
    // Opaque, so no blending: the software renderer blends a full-screen fill several times slower.
    SDL_SetRenderDrawBlendMode(view.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(view.renderer, bg.R8(), bg.G8(), bg.B8(), 255);
    SDL_RenderFillRectF(view.renderer, &view.viewport);
    SDL_SetRenderDrawBlendMode(view.renderer, SDL_BLENDMODE_BLEND);
  }
  return true;
}

void RenderModule::DrawWorld(const RenderView& view) {
  renderers_.clear();
  std::vector<Component*> components;
  engine_.CollectActiveComponents(components);
  for (Component* c : components)
    if (auto* r = dynamic_cast<Renderer*>(c); r && r->enabled() && !r->destroyed()) renderers_.push_back(r);
  // The sort has to be stable: renderers with equal layer and order keep the order in which they
  // were collected, instead of swapping depth between frames.
  std::stable_sort(renderers_.begin(), renderers_.end(), [](const Renderer* a, const Renderer* b) {
    int la = a->sortingLayerOrder(), lb = b->sortingLayerOrder();
    return la != lb ? la < lb : a->sortingOrder < b->sortingOrder;
  });
  SDL_Rect clip{static_cast<int>(view.viewport.x), static_cast<int>(view.viewport.y),
                static_cast<int>(view.viewport.w + 0.5f), static_cast<int>(view.viewport.h + 0.5f)};
  SDL_RenderSetClipRect(view.renderer, &clip);
  for (Renderer* r : renderers_) {
    // Other renderers draw through the renderer itself, which knows nothing of a waiting clear.
    if (!dynamic_cast<SpriteRenderer*>(r)) view.graphics->FinishClear();
    r->Draw(view);
  }
  // Covers frames where no draw has used up the waiting clear, such as an empty scene, and must
  // come before the overlays.
  view.graphics->FinishClear();
  // Lifts the clip so that the overlays are not cut to the camera's viewport.
  SDL_RenderSetClipRect(view.renderer, nullptr);
}

void RenderModule::DrawFrame() {
  // Comes first because MakeView reads the width and height.
  graphics_->UpdateSize();
  RenderView view;
  if (!MakeView(view)) return;
  DrawWorld(view);
  graphics_->DrawOverlays();
  ++framesDrawn_;
}

// Calls DrawFrame directly, so it draws without a window even when drawHeadless is off.
bool RenderModule::Screenshot(const std::string& file, std::string& error) {
  DrawFrame();
  return graphics_->SavePng(file, error);
}
