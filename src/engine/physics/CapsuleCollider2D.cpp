/*
 * Builds a capsule from up to three shapes: a circle at each end and a polygon between them.
 * Lengths are worked out in world units, then divided by the scale wherever a point goes through
 * toBody, which multiplies by it again.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(CapsuleCollider2D);
static_assert(sizeof(CapsuleDirection2D) == 4, "the shape check compares four-byte fields");

HOLESHOT_ENUM(CapsuleDirection2D, {{"Vertical", 0}, {"Horizontal", 1}});

void CapsuleCollider2D::Reflect(Reflector& r) {
  Collider2D::Reflect(r);
  r.Field("size", size);
  r.Field("direction", direction);
}

void CapsuleCollider2D::BuildShapes(const PointMap& toBody, Vec2 scale,
                                    const std::function<void(const b2Shape&)>& add) {
  if (scale.x < 1e-6f || scale.y < 1e-6f) return;
  // Two end circles and the box between them; the ends are round in world space.
  bool vertical = direction == CapsuleDirection2D::Vertical;
  // Measured after scaling, because the two axes may scale differently while a circle has a single
  // radius.
  Vec2 world{size.x * scale.x, size.y * scale.y};
  float across = vertical ? world.x : world.y, along = vertical ? world.y : world.x;
  float radius = std::max(across * 0.5f, b2_linearSlop);
  // Size 0.5 by 1 at scale 1 by 2, vertical: radius 0.25, half 0.75, localHalf 0.375. A capsule no
  // longer than it is wide gets 0.
  float half = std::max(along * 0.5f - radius, 0.f);
  float localHalf = half / std::max(vertical ? scale.y : scale.x, 1e-6f);
  Vec2 axis = vertical ? Vec2{0.f, localHalf} : Vec2{localHalf, 0.f};
  for (float sign : {-1.f, 1.f}) {
    b2CircleShape end;
    Vec2 c = toBody(offset + axis * sign);
    end.m_p.Set(c.x, c.y);
    end.m_radius = radius;
    add(end);
    // Without a straight part both ends coincide, so the first circle is the whole shape.
    if (half <= 0.f) return;
  }
  float localAcross = radius / std::max(vertical ? scale.x : scale.y, 1e-6f);
  Vec2 side = vertical ? Vec2{localAcross, 0.f} : Vec2{0.f, localAcross};
  const Vec2 corners[4] = {-axis - side, axis - side, axis + side, -axis + side};
  b2Vec2 points[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toBody(offset + corners[i]);
    points[i].Set(p.x, p.y);
  }
  b2PolygonShape middle;
  if (SetPolygon(middle, points, 4)) add(middle);
}
