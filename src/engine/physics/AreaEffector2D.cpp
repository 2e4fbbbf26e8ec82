/*
 * Turns an angle and a magnitude into a force of constant size on a body.
 */
#include "engine/physics/AreaEffector2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(AreaEffector2D);

void AreaEffector2D::Reflect(Reflector& r) {
  Effector2D::Reflect(r);
  r.Field("forceAngle", forceAngle);
  r.Field("useGlobalAngle", useGlobalAngle);
  r.Field("forceMagnitude", forceMagnitude);
}

void AreaEffector2D::ApplyTo(b2Body& body, const Collider2D&) {
  // With forceAngle 90 on an object turned by 90, the local setting pushes along 180 degrees,
  // which is -x.
  float degrees = forceAngle + (useGlobalAngle ? 0.f : transform().rotation());
  float radians = degrees * Mathf::Deg2Rad;
  // Acts at the centre of mass, so it adds no spin; true wakes a sleeping body.
  body.ApplyForceToCenter({forceMagnitude * std::cos(radians), forceMagnitude * std::sin(radians)}, true);
}
