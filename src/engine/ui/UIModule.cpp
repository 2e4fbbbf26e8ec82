#include "engine/ui/UIModule.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace {
/// Rects far outside any screen (or not numbers at all) are not drawn.
bool Drawable(const Rect& r) {
  constexpr float kLimit = 1e6f;
  return std::abs(r.x) < kLimit && std::abs(r.y) < kLimit && r.width >= 0.f && r.width < kLimit && r.height >= 0.f &&
         r.height < kLimit;
}

SDL_Rect ClipToSdl(const UIElement& e, int screenHeight) {
  int x0 = static_cast<int>(std::floor(e.clip.x)), x1 = static_cast<int>(std::ceil(e.clip.xMax()));
  int top = screenHeight - static_cast<int>(std::ceil(e.clip.yMax()));
  int bottom = screenHeight - static_cast<int>(std::floor(e.clip.y));
  return {x0, top, x1 - x0, bottom - top};
}
}  // namespace

UIModule::UIModule() {
  Input::pointerCapturedByUI = false;
  // At once, so that a frame drawn before the first game frame (a screenshot right after a load)
  // has its UI too.
  Attach();
}

UIModule::~UIModule() {
  // The renderer may already be gone; only the current one still holds our pass.
  if (graphics_ && Graphics::Current() == graphics_) graphics_->RemoveOverlayPass(overlayId_);
  Input::pointerCapturedByUI = false;
}

void UIModule::Attach() {
  Graphics* g = Graphics::Current();
  if (g == graphics_) return;
  graphics_ = g;
  overlayId_ = g ? g->AddOverlayPass(kOverlaySortKey, [this](SDL_Renderer* r) { Draw(r); }) : 0;
}

void UIModule::BeginFrame() { Attach(); }

Vec2 UIModule::ScreenSize() const {
  Graphics* g = Graphics::Current();
  if (g && g->width() > 0 && g->height() > 0) return {static_cast<float>(g->width()), static_cast<float>(g->height())};
  return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

void UIModule::PointerCallbacks() {
  layout_.Run(ScreenSize());
  router_.Route(layout_);
  if (InputField* field = InputField::focused()) {
    if (field->isActiveAndEnabled() && field->interactable)
      field->ProcessKeys();
    else
      field->DeactivateInputField();
  }
}

void UIModule::Draw(SDL_Renderer* renderer) {
  if (!renderer) return;
  Vec2 screen = ScreenSize();
  layout_.Run(screen);
  UIDrawContext context{renderer, Graphics::Current(), static_cast<int>(screen.y), 1.f, Time::realtimeSinceStartup};
  bool clipping = false;
  for (const UIElement& e : layout_.elements()) {
    if (!Drawable(e.rect) || (e.clipped && !Drawable(e.clip))) continue;
    if (e.clipped) {
      SDL_Rect clip = ClipToSdl(e, context.screenHeight);
      SDL_RenderSetClipRect(renderer, &clip);
    } else if (clipping) {
      SDL_RenderSetClipRect(renderer, nullptr);
    }
    clipping = e.clipped;
    context.scaleFactor = e.scaleFactor;
    context.scale = e.scale;
    for (Graphic* g : e.object->GetComponents<Graphic>())
      if (g->enabled()) g->Draw(context, e.rect);
  }
  if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
  // The caret goes over the text it follows, which is drawn after the field itself.
  if (InputField* field = InputField::focused(); field && field->isActiveAndEnabled()) field->DrawCaret(context);
}
