#pragma once
#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/PixelSpans.h"

class Graphics;

/// A polyline of varying width and colour drawn as one strip of quads: triangles on a GPU, rows of
/// pixels (each piece in its mean colour) on the software renderer.
class LineMesh final {
 public:
  /// One point of the line in target pixels, with its full width in pixels.
  struct Point {
    Vec2 position;
    float width = 1.f;
    Color color;
    bool operator==(const Point&) const = default;
  };

  /// Builds the strip (two vertices per point, mitred joins); loop closes the line. Pieces wholly
  /// outside visible (target pixels) are left out. The same points and view as last time keep
  /// the strip already built.
  void Build(const std::vector<Point>& points, bool loop, const SDL_FRect& visible);
  /// Draws the strip built last into the graphics' target.
  void Draw(Graphics& graphics);
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  /// The pixel rows of the strip as the software renderer fills them (built on first use after Build).
  const PixelSpans& spans();

 private:
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  void Subdivide(bool closed);
  void Triangulate(bool closed, const SDL_FRect& visible);
  void BuildSpans();
  std::vector<Point> clean_;
  std::vector<Point> pieces_;
  // What the strip was built from.
  std::vector<Point> source_;
  bool sourceLoop_ = false;
  SDL_FRect sourceView_{0, 0, -1, -1};
  bool opaque_ = true;
  PixelSpans spans_;
  bool spansBuilt_ = false;
};
