#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/core/Vec2.h"

/// The designer fields every Collider2D has, kept in one block: every step compares all of them
/// with what was built, and a block compares in a few wide loads instead of field by field.
struct Collider2DFields {
  /// Centre of the shape in the object's local space, before scale.
  Vec2 offset;
  /// Surface friction (0 slides freely); two surfaces use the root of the product of theirs.
  float friction = 0.4f;
  /// Share of the speed kept in a bounce, 0..1; two surfaces use the larger.
  float bounciness = 0.f;
  /// Reports overlaps (OnTriggerEnter2D/Exit2D) instead of colliding.
  bool isTrigger = false;
  /// The object's effectors act through this collider.
  bool usedByEffector = false;

  /// True when any field's bit pattern differs from other's (a NaN written again is no change).
  bool DiffersFrom(const Collider2DFields& other) const;
};

inline bool Collider2DFields::DiffersFrom(const Collider2DFields& other) const {
  // The fields lie without gaps, so their bytes are exactly their values; the tail padding is left out.
  static_assert(std::is_standard_layout_v<Collider2DFields> && std::is_trivially_copyable_v<Collider2DFields>);
  static_assert(offsetof(Collider2DFields, isTrigger) == 4 * 4, "no gap before the flags");
  constexpr std::size_t kBytes = offsetof(Collider2DFields, usedByEffector) + 1;
  return std::memcmp(this, &other, kBytes) != 0;
}
