#pragma once
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactPoint2D.h"
#include "engine/physics/PhysicsSettings.h"

class Collider2D;
class Rigidbody2D;
class Effector2D;
class Joint2D;
class GameObject;
class Transform;

/// The one Box2D world of the engine. Each fixed step: pending changes, effector forces, the world
/// step, the transforms written back, then the step's contact events. Box2D's callbacks only record.
class PhysicsModule final : public EngineModule,
                            private b2ContactListener,
                            private b2ContactFilter,
                            private b2DestructionListener {
 public:
  explicit PhysicsModule(const PhysicsSettings& settings = {});
  /// With the settings of contentDir/settings/physics.json; errors in it are logged.
  explicit PhysicsModule(const std::filesystem::path& contentDir);
  ~PhysicsModule() override;

  /// The module of the running engine, or null.
  static PhysicsModule* Current() { return current_; }
  b2World& world() { return *world_; }

  void FixedStep() override;
  void PointerCallbacks() override;

  // --- membership, called by the components ---
  void Add(Rigidbody2D* body);
  void Remove(Rigidbody2D* body);
  void Add(Collider2D* collider);
  void Remove(Collider2D* collider);
  void Add(Effector2D* effector);
  void Remove(Effector2D* effector);
  void Add(Joint2D* joint);
  void Remove(Joint2D* joint);
  /// The body's mass is set again at the next sync.
  void QueueMass(Rigidbody2D* body) { massQueue_.push_back(body); }
  /// The body has a MovePosition or MoveRotation for the next step.
  void QueueMove(Rigidbody2D* body) { moving_.push_back(body); }
  /// Bodies or colliders came or went: colliders look for their body again at the next sync.
  void HierarchyChanged() {
    hierarchyChanged_ = true;
    watchStale_ = true;
  }
  /// A collider was built, rebuilt or dropped: the per-step check list is made again.
  void CollidersChanged() { watchStale_ = true; }
  /// Applies every pending change to Box2D (before a step, or before a query).
  void Sync();
  /// Builds what was added since the last step, so that queries find it.
  void SyncPending() {
    if (hierarchyChanged_ || pending_) Sync();
  }
  /// Contacts that game code ended (a collider disabled, an object deactivated) are told now.
  void DeliverEndedContacts();
  /// Wakes the bodies touching or overlapping a body that game code moved, so that their contacts update.
  void WakeAround(b2Body* body);
  /// A collider is gone for good: forget its ignore pairs.
  void Forget(const Collider2D* collider);
  /// A fixture is about to be destroyed: contacts kept outside Box2D that use it end.
  void FixtureGone(b2Fixture* fixture);

  // --- filtering ---
  bool LayersCollide(int a, int b) const { return (ignore_[static_cast<unsigned>(a) & 31u] >> (b & 31) & 1u) == 0; }
  void SetLayerIgnore(int a, int b, bool ignore);
  void SetPairIgnore(const Collider2D* a, const Collider2D* b, bool ignore);
  bool PairIgnored(const Collider2D* a, const Collider2D* b) const;

 private:
  struct ContactEvent {
    bool begin = true;
    bool trigger = false;
    bool done = false;
    Ref<Collider2D> a, b;
    std::uint64_t pair = 0;
    /// Normals point from a to b; relative velocity is b's minus a's.
    std::vector<ContactPoint2D> points;
    Vec2 relativeVelocity;
  };
  /// One entry of the per-step check, in an order that visits each object's memory once: a body,
  /// then the colliders built on its own object; colliders of other objects stand alone.
  struct Watch {
    Rigidbody2D* body;
    Collider2D* collider;
    const GameObject* object;
    const Transform* pose;
    /// The collider's place in the module's list: changed colliders are rebuilt in that order.
    std::size_t order;
    /// The object has no parent (as of the tree the module last looked at).
    bool root;
    /// The collider follows its own root object, so that the inline check covers it.
    bool direct;
  };
  struct ChangedCollider {
    std::size_t order;
    Collider2D* collider;
    /// Its place in the tree changed: it looks for its body again.
    bool moved;
    /// A collider listed twice comes first with its place in the tree changed, which a sync of it
    /// then covers; no two entries compare equal, so that a plain sort keeps the order exact.
    bool operator<(const ChangedCollider& o) const { return order != o.order ? order < o.order : moved > o.moved; }
  };
  struct KinematicPair {
    b2Fixture* a;
    b2Fixture* b;
    bool operator==(const KinematicPair&) const = default;
  };

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  void Record(bool begin, b2Fixture* fa, b2Fixture* fb, const b2Manifold* manifold);
  void DeliverBatch(std::vector<ContactEvent>& batch);
  void Deliver(ContactEvent& e);
  bool CancelPendingBegin(std::uint64_t pair);
  void UpdateFullKinematicContacts();
  void RefilterAll();
  void SyncAll(bool hierarchy);
  void SyncChanged();
  void RebuildWatch();
  void LookAtTree();
  void RefreshBodyLists();
  void WriteInterpolated();
  void PressAt(Vec2 world);
  std::vector<Collider2D*> PressCandidates(Vec2 world);
  void ReleasePress();

  static inline PhysicsModule* current_ = nullptr;
  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Effector2D*> effectors_;
  std::vector<Joint2D*> joints_;
  std::vector<Rigidbody2D*> massQueue_;
  /// Bodies whose poses are kept for interpolation, and bodies with a move for the next step.
  std::vector<Rigidbody2D*> interpolating_;
  std::vector<Rigidbody2D*> moving_;
  // Counts steps of every module, so that a body never mistakes one module's step for another's.
  static inline std::uint64_t step_ = 0;
  std::vector<Watch> watch_;
  /// The tree's version when the watch's root flags were taken.
  std::uint64_t treeSeen_ = 0;
  std::vector<ChangedCollider> changedColliders_;
  bool watchStale_ = true;
  bool hierarchyChanged_ = true;
  bool syncing_ = false;
  bool pending_ = false;
  bool fullKinematic_ = false;
  std::array<std::uint32_t, 32> ignore_{};
  std::unordered_set<std::uint64_t> ignoredPairs_;
  std::unordered_map<std::uint64_t, int> touching_;
  std::vector<ContactEvent> queue_;
  std::vector<ContactEvent>* delivering_ = nullptr;
  std::vector<KinematicPair> kinematicTouching_;
  Ref<GameObject> pressed_;
  int pressedFinger_ = -1;
};
