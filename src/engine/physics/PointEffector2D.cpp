#include "engine/physics/PointEffector2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

HOLESHOT_COMPONENT(PointEffector2D);
HOLESHOT_ENUM(EffectorForceMode2D, {{"Constant", 0}, {"InverseLinear", 1}, {"InverseSquared", 2}});

void PointEffector2D::Reflect(Reflector& r) {
  Effector2D::Reflect(r);
  r.Field("forceMagnitude", forceMagnitude);
  r.Field("forceMode", forceMode);
  r.Field("distanceScale", distanceScale);
}

void PointEffector2D::ApplyTo(b2Body& body, const Collider2D& source) {
  Vec2 c = source.transform().TransformPoint(source.offset);
  b2Vec2 away = body.GetWorldCenter() - b2Vec2(c.x, c.y);
  float distance = away.Normalize();
  // At the very centre there is no direction to push or pull in.
  if (distance < b2_linearSlop) return;
  // Within one scaled unit of the centre the inverse modes stop growing: unbounded, they would fling
  // a body passing the centre out of the world in one step.
  float scaled = std::max(distance * distanceScale, 1.f);
  float magnitude = forceMagnitude;
  if (forceMode == EffectorForceMode2D::InverseLinear) magnitude /= scaled;
  if (forceMode == EffectorForceMode2D::InverseSquared) magnitude /= scaled * scaled;
  body.ApplyForceToCenter(magnitude * away, true);
}
