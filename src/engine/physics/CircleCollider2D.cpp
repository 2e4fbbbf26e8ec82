/*
 * Places one circle at the offset in body space.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WorldLimits.h"

HOLESHOT_COMPONENT(CircleCollider2D);

void CircleCollider2D::Reflect(Reflector& r) {
  Collider2D::Reflect(r);
  r.Field("radius", radius, FieldRange{0, WorldLimits::kMaxCoordinate});
}

void CircleCollider2D::BuildShapes(const PointMap& toBody, Vec2 scale, const std::function<void(const b2Shape&)>& add) {
  b2CircleShape circle;
  Vec2 c = toBody(offset);
  circle.m_p.Set(c.x, c.y);
  // toBody moves only the centre, so the radius is scaled here: 0.5 at scale 2 by 1 gives 1. The
  // lower limit keeps it above zero for a zero radius or scale.
  circle.m_radius = std::max(radius * std::max(scale.x, scale.y), b2_linearSlop);
  add(circle);
}
