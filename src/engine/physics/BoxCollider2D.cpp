/*
 * Turns size and offset into one four-cornered polygon in body space.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(BoxCollider2D);

void BoxCollider2D::Reflect(Reflector& r) {
  Collider2D::Reflect(r);
  r.Field("size", size);
}

void BoxCollider2D::BuildShapes(const PointMap& toBody, Vec2 scale, const std::function<void(const b2Shape&)>& add) {
  // A box scaled to nothing adds no shape and is not marked as refused.
  if (scale.x < 1e-6f || scale.y < 1e-6f) return;
  // Box2D rejects degenerate polygons; a flat box keeps a sliver of thickness.
  float hx = std::max(size.x * 0.5f, b2_linearSlop), hy = std::max(size.y * 0.5f, b2_linearSlop);
  const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  b2Vec2 points[4];
  for (int i = 0; i < 4; ++i) {
    // The corners are still unscaled, as toBody applies the scale: a half width of 1 at scale 3
    // ends up 3 from the centre.
    Vec2 p = toBody(offset + corners[i]);
    points[i].Set(p.x, p.y);
  }
  b2PolygonShape box;
  if (SetPolygon(box, points, 4)) add(box);
}
