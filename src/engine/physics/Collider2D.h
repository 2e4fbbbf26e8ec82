#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/physics/Collider2DFields.h"

class b2Body;
class b2Fixture;
class b2PolygonShape;
class b2Shape;
struct b2Vec2;
class Rigidbody2D;

/// The shape of an object in the physics world. A collider without a body of its own belongs to
/// the nearest parent body, or stands still in the world when there is none. Field changes take
/// effect at the next physics step. The designer fields (offset, isTrigger, friction, ...) are those
/// of Collider2DFields.
class Collider2D : public Component, public Collider2DFields {
 public:
  /// The body this collider belongs to, or null.
  Rigidbody2D* attachedRigidbody() const;
  /// World-space box around the shape (empty while the collider is not in the world).
  Bounds bounds() const;
  /// True when the world point lies inside the shape.
  bool OverlapPoint(Vec2 worldPoint) const;
  /// True while the collider takes part in the world (enabled on an active object).
  bool inWorld() const { return !fixtures_.empty(); }

  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Collider2D() override;

  // --- for the physics module ---
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  /// Cheap check made every step: the fields, layer, scale or (for a collider without a body) the
  /// place differ from what was built.
  bool NeedsSync() const { return !UnchangedOnChain() && NeedsSyncSlow(); }
  /// The cheap answer, inline for the step's loop, which most colliders on child objects get:
  /// built, and neither the fields, the shape, the layer, the tree nor any local pose on the way
  /// to the root changed since the last sync, bit for bit.
  bool UnchangedOnChain() const {
    if (fixtures_.empty() || chainTree_ != GameObject::treeVersion() || chain_.empty()) return false;
    ShapeBits shape = ReadShape();
    std::uint32_t d = (Bits(gameObject().layer) ^ Bits(built_.layer)) | (shape[0] ^ built_.shape[0]) |
                      (shape[1] ^ built_.shape[1]) | (shape[2] ^ built_.shape[2]);
    if (d != 0 || DiffersFrom(built_.fields)) return false;
    for (const Link& l : chain_) {
      if (!Same(l.pose->localScale, l.scale)) return false;
      if (l.placed && (!Same(l.pose->localPosition, l.position) || !Same(l.pose->localEulerAngles, l.euler)))
        return false;
    }
    return true;
  }
  /// Whether the shapes follow the collider's own object: built on its body or on a static body of its own.
  bool followsOwnObject() const { return !fixtures_.empty() && (ownBody_ || built_.relativeFromOwnObject); }
  /// The same check, inline for the step's loop, for a collider on a root object that follows it
  /// (object and pose are its own). Compares bit patterns: one combined test rather than a chain of branches.
  bool NeedsSyncAsRoot(const GameObject& object, const Transform& pose) const {
    ShapeBits shape = ReadShape();
    std::uint32_t d = (Bits(object.layer) ^ Bits(built_.layer)) | (Bits(pose.localScale.x) ^ Bits(built_.scale.x)) |
                      (Bits(pose.localScale.y) ^ Bits(built_.scale.y)) | (shape[0] ^ built_.shape[0]) |
                      (shape[1] ^ built_.shape[1]) | (shape[2] ^ built_.shape[2]);
    if (ownBody_)
      d |= (Bits(pose.localPosition.x) ^ Bits(ownBodyPosition_.x)) |
           (Bits(pose.localPosition.y) ^ Bits(ownBodyPosition_.y)) |
           (Bits(pose.localEulerAngles.z) ^ Bits(ownBodyRotation_));
    return d != 0 || DiffersFrom(built_.fields);
  }
  /// Builds, rebuilds or leaves the Box2D fixtures as the fields and the hierarchy require.
  void SyncToWorld(bool hierarchyChanged);
  /// Drops the fixtures (the body is going away, or the collider left the world).
  void DestroyFixtures();
  void ForgetFixture(b2Fixture* fixture);
  /// True when the shapes sit on the body of the collider's own object.
  bool builtOnOwnBody() const { return !fixtures_.empty() && built_.relativeFromOwnObject; }
  /// The body that owns a collider without a rigidbody.
  b2Body* ownBody() const { return ownBody_; }
  void ForgetOwnBody() { ownBody_ = nullptr; }

 protected:
  /// Maps a point of the object's local space to the space of the body the shapes are built in.
  using PointMap = std::function<Vec2(Vec2)>;
  /// The shapes of this collider in body space: one or more.
  virtual void BuildShapes(const PointMap& toBody, Vec2 scale, const std::function<void(const b2Shape&)>& add) = 0;
  /// Names the shape's own fields (up to three of four bytes each: floats or enumerations), which
  /// the per-step check compares with what was built. Called by the constructor.
  void WatchShape(const void* a, const void* b = nullptr, const void* c = nullptr);
  /// Sets shape to the convex polygon of the points in body space, unless Box2D would assert on
  /// it: a point that is not finite or lies beyond the world's bounds, or corners that float
  /// precision merges where they lie. Then the collider is left out of the world (false).
  bool SetPolygon(b2PolygonShape& shape, const b2Vec2* points, int count);

 private:
  using ShapeBits = std::array<std::uint32_t, 3>;
  struct Built {
    // What the per-step check compares comes first.
    ShapeBits shape{};
    Collider2DFields fields;
    Vec2 scale;
    int layer = 0;
    bool relativeFromOwnObject = false;
    Vec2 relativePosition;
    float relativeRotation = 0.f;
    b2Body* body = nullptr;
  };

  static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
  static std::uint32_t Bits(int i) { return static_cast<std::uint32_t>(i); }
  static bool Same(float a, float b) { return Bits(a) == Bits(b); }
  static bool Same(Vec2 a, Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }
  static bool Same(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
  ShapeBits ReadShape() const {
    ShapeBits out;
    for (std::size_t i = 0; i < out.size(); ++i) std::memcpy(&out[i], shapeFields_[i], sizeof out[i]);
    return out;
  }
  /// One transform on the way from the collider's object to the root, as it stood at the last sync.
  struct Link {
    const Transform* pose;
    Vec3 position, euler, scale;
    /// Its place and turn matter: it lies below the body the shapes are built on (or there is none).
    bool placed;
  };
  /// Remembers the way to the root after a sync, so that the next steps can tell it is unchanged
  /// without working out world poses.
  void RememberChain();
  /// What NeedsSync looks at when the cheap answer is no: world poses, for colliders on their own object.
  bool NeedsSyncSlow() const;
  /// What SyncToWorld does before it remembers the chain.
  void Follow(bool hierarchyChanged);
  Rigidbody2D* FindBody() const;
  bool Unchanged() const;
  Built Wanted(Rigidbody2D* body) const;
  void Build(const Built& wanted, Rigidbody2D* body);
  void FollowTransform();

  static constexpr std::uint32_t kNoField = 0;
  // What the per-step check reads comes first, next to the designer fields.
  std::array<const void*, 3> shapeFields_{&kNoField, &kNoField, &kNoField};
  Built built_;
  b2Body* ownBody_ = nullptr;
  Vec2 ownBodyPosition_;
  float ownBodyRotation_ = 0.f;
  Ref<Rigidbody2D> attached_;
  std::vector<b2Fixture*> fixtures_;
  std::vector<Link> chain_;
  std::uint64_t chainTree_ = ~std::uint64_t{0};
  /// The last build left a shape out (see SetPolygon); nothing is built again until something changes.
  bool refused_ = false;
};
