#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class b2Body;
class b2Fixture;
class b2Shape;
class Rigidbody2D;

/// The shape of an object in the physics world. A collider without a body of its own belongs to
/// the nearest parent body, or stands still in the world when there is none. Field changes take
/// effect at the next physics step.
class Collider2D : public Component {
 public:
  /// Centre of the shape in the object's local space, before scale.
  Vec2 offset;
  /// Reports overlaps (OnTriggerEnter2D/Exit2D) instead of colliding.
  bool isTrigger = false;
  /// The object's effectors act through this collider.
  bool usedByEffector = false;
  /// Surface friction (0 slides freely); two surfaces use the root of the product of theirs.
  float friction = 0.4f;
  /// Share of the speed kept in a bounce, 0..1; two surfaces use the larger.
  float bounciness = 0.f;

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
  bool NeedsSync() const;
  /// The same check, inline for the step's loop over every collider (object and pose are this collider's).
  bool NeedsSync(const GameObject& object, const Transform& pose) const {
    if (object.parent() || fixtures_.empty() || (!ownBody_ && !built_.relativeFromOwnObject)) return NeedsSync();
    // Every step looks at every collider: one combined test rather than a chain of branches.
    bool changed = (object.layer != built_.layer) | (offset.x != built_.offset.x) | (offset.y != built_.offset.y) |
                   (isTrigger != built_.isTrigger) | (usedByEffector != built_.usedByEffector) |
                   (friction != built_.friction) | (bounciness != built_.bounciness) |
                   (pose.localScale.x != built_.scale.x) | (pose.localScale.y != built_.scale.y);
    if (changed) return true;
    std::array<float, 4> shape = ShapeKey();
    if ((shape[0] != built_.shape[0]) | (shape[1] != built_.shape[1]) | (shape[2] != built_.shape[2]) |
        (shape[3] != built_.shape[3]))
      return true;
    return ownBody_ && ((pose.localPosition.x != ownBodyPosition_.x) | (pose.localPosition.y != ownBodyPosition_.y) |
                        (pose.localEulerAngles.z != ownBodyRotation_));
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
  /// The shape fields as numbers, to notice changes.
  virtual std::array<float, 4> ShapeKey() const = 0;

 private:
  struct Built {
    std::array<float, 4> shape{};
    Vec2 offset;
    bool isTrigger = false;
    bool usedByEffector = false;
  /// Surface friction (0 slides freely); two surfaces use the root of the product of theirs.
  float friction = 0.4f;
  /// Share of the speed kept in a bounce, 0..1; two surfaces use the larger.
  float bounciness = 0.f;
    int layer = 0;
    Vec2 scale;
    Vec2 relativePosition;
    float relativeRotation = 0.f;
    b2Body* body = nullptr;
    bool relativeFromOwnObject = false;
  };
  Rigidbody2D* FindBody() const;
  bool Unchanged() const;
  Built Wanted(Rigidbody2D* body) const;
  void Build(const Built& wanted, Rigidbody2D* body);
  void FollowTransform();

  Ref<Rigidbody2D> attached_;
  b2Body* ownBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  Built built_;
  Vec2 ownBodyPosition_;
  float ownBodyRotation_ = 0.f;
};
