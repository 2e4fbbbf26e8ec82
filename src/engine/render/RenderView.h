#pragma once
#include <SDL2/SDL.h>

#include "engine/core/Vec2.h"

class Graphics;

/// How the frame being drawn maps world units to target pixels (origin top-left, y down).
struct RenderView {
  Graphics* graphics = nullptr;
  SDL_Renderer* renderer = nullptr;
  /// Target pixels per world unit.
  float pixelsPerUnit = 1.f;
  /// The world point at the middle of the viewport, and where that lands in target pixels.
  Vec2 worldCenter;
  Vec2 pixelCenter;
  /// The viewport in target pixels, for culling.
  SDL_FRect viewport{0, 0, 0, 0};

  Vec2 ToPixels(Vec2 world) const {
    return {pixelCenter.x + (world.x - worldCenter.x) * pixelsPerUnit,
            pixelCenter.y - (world.y - worldCenter.y) * pixelsPerUnit};
  }
  /// False when a circle of this radius (pixels) around the point is wholly outside the viewport.
  bool Visible(Vec2 pixel, float radius) const {
    return pixel.x + radius >= viewport.x && pixel.x - radius <= viewport.x + viewport.w &&
           pixel.y + radius >= viewport.y && pixel.y - radius <= viewport.y + viewport.h;
  }
};
