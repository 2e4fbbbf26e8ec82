#pragma once
#include "engine/core/Vec2.h"

/// An axis-aligned rectangle by its lower-left corner and size.
struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }

  /// Rects read and write as {"x", "y", "width", "height"} records.
  template <class Visitor>
  void Reflect(Visitor& r) {
    r.Field("x", x);
    r.Field("y", y);
    r.Field("width", width);
    r.Field("height", height);
  }
};
