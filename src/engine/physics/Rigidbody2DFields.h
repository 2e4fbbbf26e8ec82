#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/physics/RigidbodyInterpolation2D.h"
#include "engine/physics/RigidbodyType2D.h"

/// The designer fields of a Rigidbody2D, kept in one block: every step compares all of them with
/// what Box2D was given, and a block compares in a few wide loads instead of field by field.
struct Rigidbody2DFields {
  /// Kilograms; the colliders' density is derived from it.
  float mass = 1.f;
  float gravityScale = 1.f;
  /// Linear drag d: each step multiplies the velocity by 1 / (1 + dt * d).
  float drag = 0.f;
  float angularDrag = 0.05f;
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;
  /// False takes the body and its colliders out of the world (contacts end).
  bool simulated = true;
  bool freezeRotation = false;
  /// Kinematic bodies also meet static and kinematic ones.
  bool useFullKinematicContacts = false;

  /// True when any field's bit pattern differs from other's (a NaN written again is no change).
  bool DiffersFrom(const Rigidbody2DFields& other) const;
};

inline bool Rigidbody2DFields::DiffersFrom(const Rigidbody2DFields& other) const {
  // The fields lie without gaps, so their bytes are exactly their values; the tail padding is left out.
  static_assert(std::is_standard_layout_v<Rigidbody2DFields> && std::is_trivially_copyable_v<Rigidbody2DFields>);
  static_assert(offsetof(Rigidbody2DFields, simulated) == 6 * 4, "no gap before the flags");
  constexpr std::size_t kBytes = offsetof(Rigidbody2DFields, useFullKinematicContacts) + 1;
  return std::memcmp(this, &other, kBytes) != 0;
}
