/*
 * Grows a box in x and y to hold a point, leaving its z range alone.
 */
#include "engine/core/Bounds.h"

#include <algorithm>

void Bounds::Encapsulate(Vec2 p) {
  Vec3 lo = min();
  Vec3 hi = max();
  lo.x = std::min(lo.x, p.x);
  lo.y = std::min(lo.y, p.y);
  hi.x = std::max(hi.x, p.x);
  hi.y = std::max(hi.y, p.y);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}
