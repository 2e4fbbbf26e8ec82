#pragma once
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/ContactPoint2D.h"

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

/// What a collision callback receives: the other collider and its body and object, the contact
/// points and the relative velocity. The pointers are valid during the callback only.
class Collision2D final {
 public:
  /// The collider that was hit (the other side).
  Collider2D* collider() const { return collider_; }
  /// The receiving side's own collider.
  Collider2D* otherCollider() const { return otherCollider_; }
  /// The other side's body, or null for a collider without one.
  Rigidbody2D* rigidbody() const;
  Rigidbody2D* otherRigidbody() const;
  GameObject& gameObject() const;
  Transform& transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }

  /// Contact points as they were when the contact began (empty for an exit).
  std::vector<ContactPoint2D> contacts;
  /// Velocity of the other body relative to the receiving one, units per second.
  Vec2 relativeVelocity;

  Collision2D(Collider2D* other, Collider2D* self) : collider_(other), otherCollider_(self) {}

 private:
  Collider2D* collider_;
  Collider2D* otherCollider_;
};
