#pragma once
#include <SDL2/SDL.h>

#include "engine/core/EngineModule.h"
#include "engine/core/Vec2.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UILayout.h"

class Graphics;

/// The UI in the frame: before world colliders get the pointer, it lays out the canvases and
/// routes the pointer and the typed text to the widgets; it draws the canvases above the world.
class UIModule final : public EngineModule {
 public:
  /// Overlay order of the UI pass among the renderer's passes.
  static constexpr int kOverlaySortKey = 1000;

  UIModule();
  ~UIModule() override;

  /// Hooks the drawing pass into the renderer (once it exists).
  void BeginFrame() override;
  /// Layout, pointer routing and text entry, ahead of the colliders' pointer callbacks.
  void PointerCallbacks() override;
  /// Brings the layout up to date and draws every canvas; the renderer calls it after the world.
  void Draw(SDL_Renderer* renderer);

  const UILayout& layout() const { return layout_; }

 private:
  Vec2 ScreenSize() const;
  void Attach();

  UILayout layout_;
  PointerRouter router_;
  Graphics* graphics_ = nullptr;
  int overlayId_ = 0;
};
