/*
 * Resolves body, object and transform through the stored colliders at each call, so both must be
 * non-null; gameObject and transform are the other side's.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

Rigidbody2D* Collision2D::rigidbody() const { return collider_->attachedRigidbody(); }
Rigidbody2D* Collision2D::otherRigidbody() const { return otherCollider_->attachedRigidbody(); }
GameObject& Collision2D::gameObject() const { return collider_->gameObject(); }
Transform& Collision2D::transform() const { return collider_->transform(); }
