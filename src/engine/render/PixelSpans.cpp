/*
 * Converts convex polygons to pixel rectangles by finding, for each row, where the line through
 * the pixel centres enters and leaves the shape. AddConvex gathers the sloping edges, intersects
 * them with each row and hands the covered columns to AddRow, which stacks equal rows into one
 * rect. The rects of all shapes share one list, and runs_ splits it by colour in the order of
 * adding.
 */
#include "engine/render/PixelSpans.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {
bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

void PixelSpans::Clear() {
  rects_.clear();
  runs_.clear();
}

void PixelSpans::AddConvex(const SDL_FPoint* corners, int count, SDL_Color color, const SDL_Rect& bounds) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  if (count < 3) return;
  edges_.clear();
  double top = kInf, bottom = -kInf;
  for (int i = 0; i < count; ++i) {
    SDL_FPoint a = corners[i], b = corners[(i + 1) % count];
    // Leaving here is harmless to earlier shapes: so far only the scratch list edges_ has changed.
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) return;
    top = std::min(top, static_cast<double>(a.y));
    bottom = std::max(bottom, static_cast<double>(a.y));
    if (a.y == b.y) continue;
    // An edge shared by two shapes is walked the same way in both, so both find the same crossings.
    if (b.y < a.y) std::swap(a, b);
    edges_.push_back({a.x, a.y, (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y), b.y});
  }
  // Rounds to the first row whose centre is at or below the top: 2.5 gives row 2, 2.6 gives row 3.
  // The same rounding of the bottom gives an exclusive end.
  const double rowsFrom = std::max(static_cast<double>(bounds.y), std::ceil(top - 0.5));
  const double rowsTo = std::min(static_cast<double>(bounds.y) + bounds.h, std::ceil(bottom - 0.5));
  const double columnsFrom = bounds.x, columnsTo = static_cast<double>(bounds.x) + bounds.w;
  const std::size_t start = rects_.size();
  for (int row = static_cast<int>(rowsFrom); row < rowsTo; ++row) {
    const double centre = row + 0.5;
    double left = kInf, right = -kInf;
    for (const Edge& e : edges_) {
      // Half-open like the rows, so where one edge ends and the next begins lower down, just the
      // second counts.
      if (centre < e.y0 || centre >= e.y1) continue;
      double x = e.x0 + (centre - e.y0) * e.slope;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (!(left < right)) continue;
    double from = std::max(columnsFrom, std::ceil(left - 0.5)), to = std::min(columnsTo, std::ceil(right - 0.5));
    if (from < to) AddRow(row, static_cast<int>(from), static_cast<int>(to), start);
  }
  if (rects_.size() == start) return;
  // Runs lie end to end, so a shape in the colour of the last run just lengthens it.
  if (!runs_.empty() && SameColour(runs_.back().color, color))
    runs_.back().count = rects_.size() - runs_.back().first;
  else
    runs_.push_back({color, start, rects_.size() - start});
}

void PixelSpans::AddRow(int row, int left, int right, std::size_t shapeStart) {
  auto x = static_cast<float>(left), y = static_cast<float>(row), w = static_cast<float>(right - left);
  if (rects_.size() > shapeStart) {
    SDL_FRect& above = rects_.back();
    // Whole numbers of pixel size are exact in float, so equality is reliable. The shapeStart test
    // above keeps a shape from stretching a rect of an earlier one, which may have another colour.
    if (above.x == x && above.w == w && above.y + above.h == y) {
      above.h += 1.f;
      return;
    }
  }
  rects_.push_back({x, y, w, 1.f});
}
