/*
 * Resolves a hit's body and transform through its collider reference on each call, giving null
 * when there is no collider.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

Collider2D* RaycastHit2D::collider() const { return colliderRef.get(); }

Rigidbody2D* RaycastHit2D::rigidbody() const {
  Collider2D* c = collider();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
  Collider2D* c = collider();
  return c ? &c->transform() : nullptr;
}
