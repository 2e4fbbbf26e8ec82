#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/RaycastHit2D.h"

class Collider2D;

/// World queries and settings of the physics world. Queries see the changes game code made since
/// the last step.
class Physics2D final {
 public:
  static constexpr int AllLayers = ~0;
  /// Every layer except 2 "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// Whether queries report triggers, unless a query says otherwise.
  static inline bool queriesHitTriggers = true;
  /// Whether a ray that starts inside a collider reports it (at distance 0, normal against the ray).
  static inline bool queriesStartInColliders = true;

  /// The nearest hit along the ray within distance; an empty hit when there is none.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers);
  /// Which colliders a query may report.
  using ColliderTest = std::function<bool(const Collider2D&)>;
  /// The nearest hit among the colliders `accept` takes: what the first accepted hit of RaycastAll
  /// would be, without collecting and sorting every hit behind it.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers,
                              const ColliderTest& accept);
  /// Every hit along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                              bool hitTriggers);
  /// A collider overlapping the circle (the first found), or null.
  static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = AllLayers);
  /// Every collider overlapping the circle, in no particular order.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = AllLayers);
  /// A collider containing the point, or null.
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = AllLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = AllLayers);

  /// Stops (or restores) contacts between two colliders; touching pairs end at the next step.
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
  /// The layer collision matrix: whether colliders of the two layers pass through each other.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  /// World gravity, units per second squared.
  static Vec2 gravity();
  static void SetGravity(Vec2 g);
};
