#pragma once
#include <SDL2/SDL.h>

#include <cstddef>
#include <vector>

/// Convex shapes turned into rows of whole pixels, for renderers that fill rectangles far faster
/// than triangles. A pixel belongs to a shape when its centre is inside it, or on an edge that
/// faces left or up (the lower and right edges are left open): shapes that share an edge never
/// both cover a pixel on it, nor leave a gap, which keeps translucent strips even.
class PixelSpans final {
 public:
  /// Rows of one colour: rects()[first, first + count).
  struct Run {
    SDL_Color color;
    std::size_t first = 0;
    std::size_t count = 0;
  };

  void Clear();
  /// Adds the pixels of a convex polygon (corners in order, either turn) inside bounds, in one colour.
  /// Corners that are not numbers, and polygons with no area, add nothing.
  void AddConvex(const SDL_FPoint* corners, int count, SDL_Color color, const SDL_Rect& bounds);

  /// One rect per row and shape (rows alike one above the other are one rect), in pixels.
  const std::vector<SDL_FRect>& rects() const { return rects_; }
  const std::vector<Run>& runs() const { return runs_; }

 private:
  struct Edge {
    double x0, y0, slope, y1;
  };
  void AddRow(int row, int left, int right, std::size_t shapeStart);

  std::vector<SDL_FRect> rects_;
  std::vector<Run> runs_;
  std::vector<Edge> edges_;
};
