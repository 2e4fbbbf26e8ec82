#pragma once
#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

/// A polyline of varying width and colour drawn as one strip of quads.
class LineMesh final {
 public:
  /// One point of the line in target pixels, with its full width in pixels.
  struct Point {
    Vec2 position;
    float width = 1.f;
    Color color;
  };

  /// Builds the strip (two vertices per point, mitred joins); loop closes the line.
  void Build(const std::vector<Point>& points, bool loop);
  void Draw(SDL_Renderer* renderer) const;
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  void Subdivide(bool closed);
  std::vector<Point> clean_;
  std::vector<Point> pieces_;
};
