#pragma once
#include <SDL2/SDL.h>

#include "engine/core/Rect.h"

class Graphics;

/// The target a UI pass draws into; UI rects are in pixels with the origin bottom-left.
struct UIDrawContext {
  SDL_Renderer* renderer = nullptr;
  Graphics* graphics = nullptr;
  int screenHeight = 0;
  /// Pixels per canvas unit of the canvas being drawn.
  float scaleFactor = 1.f;
  /// Seconds since start-up, for blinking carets.
  float time = 0.f;
  /// The local scale of the element being drawn, its parents' included (text sizes follow it).
  Vec2 scale{1.f, 1.f};

  /// A bottom-left pixel rect as SDL's top-left one.
  SDL_FRect ToSdl(const Rect& r) const {
    return SDL_FRect{r.x, static_cast<float>(screenHeight) - r.yMax(), r.width, r.height};
  }
};
