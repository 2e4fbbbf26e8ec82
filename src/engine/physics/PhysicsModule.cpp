/*
 * Keeps a Box2D world in step with the game's bodies, colliders, joints and effectors, and turns
 * its contacts into component callbacks. Components register themselves here and raise flags; Sync
 * then pushes changed ones into Box2D, either by a full pass or by walking a compact watch list. A
 * fixed step syncs, applies forces, steps the world and writes poses back. Contacts met on the way
 * are counted per collider pair in touching_, queued in queue_, and told to game code once the
 * world is unlocked. Kinematic pairs that Box2D skips are found separately and pass through the
 * same queue. Between steps, the frame callback interpolates poses and routes presses to the
 * collider under the pointer.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerNames.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Effector2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Yields null for a fixture whose user data was never set, so callers test the result before using
// it.
Collider2D* FixtureCollider(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Live colliders have distinct table slots, so the slot numbers of two colliders name their pair.
std::uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
  // The smaller slot goes in the high half, so both argument orders give one key: slots 7 and 3,
  // or 3 and 7, become 3 << 32 | 7. Forget takes the halves apart again.
  auto ia = static_cast<std::uint32_t>(a->instanceId()), ib = static_cast<std::uint32_t>(b->instanceId());
  if (ia > ib) std::swap(ia, ib);
  return std::uint64_t{ia} << 32 | ib;
}

Vec2 Vec2Of(b2Vec2 v) { return {v.x, v.y}; }

// Keeps the order of the remaining items, which matters for colliders_, and does nothing when the
// item is absent.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// The objects a collider's events reach: its own and, when different, its body's.
template <class Call>
void ForEachReceiver(Collider2D& c, const Call& call) {
  // The second entry stays null when the body sits on the collider's own object, so that no
  // component hears the same event twice.
  GameObject* objects[2] = {&c.gameObject(), nullptr};
  if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
  for (GameObject* g : objects) {
    if (!g || g->destroyed() || !g->activeInHierarchy()) continue;
    Ref<GameObject> alive(g);
    // Handlers may add or remove components, or destroy the object itself: the size is read again
    // on every turn, and the Ref ends the loop once the object is gone.
    for (std::size_t i = 0; alive && i < g->components().size(); ++i) {
      Component* comp = g->components()[i].get();
      if (!comp->destroyed()) call(*comp);
    }
  }
}
}  // namespace

PhysicsModule::PhysicsModule(const PhysicsSettings& settings) {
  world_ = std::make_unique<b2World>(b2Vec2{settings.gravity.x, settings.gravity.y});
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  world_->SetDestructionListener(this);
  b2BodyDef ground;
  // A default b2BodyDef is a static body at the origin. It gets no fixtures here, so it collides
  // with nothing; Sync hands it to the joints.
  ground_ = world_->CreateBody(&ground);
  ignore_ = settings.ignore;
  for (auto& [layer, name] : settings.layerNames) LayerNames::Set(layer, name);
  current_ = this;
}

PhysicsModule::PhysicsModule(const std::filesystem::path& contentDir)
    : PhysicsModule([&contentDir] {
        // The lambda runs before the delegated constructor. Errors do not stop construction: the
        // module is built with whatever Load returned.
        std::vector<std::string> errors;
        PhysicsSettings s = PhysicsSettings::Load(contentDir / "settings" / "physics.json", errors);
        for (auto& e : errors) Log::Error(e);
        return s;
      }()) {}

PhysicsModule::~PhysicsModule() {
  // Components that outlive the world must not reach into it.
  for (Rigidbody2D* b : bodies_) b->ForgetBody();
  for (Collider2D* c : colliders_) {
    // Walks a copy, so that the loop does not depend on what ForgetFixture does to the collider's
    // own list.
    for (b2Fixture* f : std::vector<b2Fixture*>(c->fixtures())) c->ForgetFixture(f);
    c->ForgetOwnBody();
  }
  for (Joint2D* j : joints_) j->ForgetJoint();
  // A module constructed later may have taken over as the current one; it must stay registered.
  if (current_ == this) current_ = nullptr;
  world_.reset();
}

void PhysicsModule::Add(Rigidbody2D* body) {
  // Adding a body twice is harmless. pending_ makes the next query sync first, and watchStale_
  // makes that sync a full pass, since the body has no watch entry yet.
  if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
  pending_ = watchStale_ = true;
}
void PhysicsModule::Remove(Rigidbody2D* body) {
  Erase(bodies_, body);
  std::erase(interpolating_, body);
  std::erase(moving_, body);
  watchStale_ = true;
  // The queue holds plain pointers, so a removed body must leave it before Sync calls ApplyMass.
  // The body is told only if it really was queued.
  if (std::erase(massQueue_, body) != 0) body->ForgetMassQueue();
}
void PhysicsModule::Add(Collider2D* collider) {
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) colliders_.push_back(collider);
  pending_ = watchStale_ = true;
}
void PhysicsModule::Remove(Collider2D* collider) {
  Erase(colliders_, collider);
  watchStale_ = true;
}
// Raises no flag: effectors have nothing to sync, and FixedStep calls them straight from this
// list.
void PhysicsModule::Add(Effector2D* effector) {
  if (std::find(effectors_.begin(), effectors_.end(), effector) == effectors_.end()) effectors_.push_back(effector);
}
void PhysicsModule::Remove(Effector2D* effector) { Erase(effectors_, effector); }
void PhysicsModule::Add(Joint2D* joint) {
  // Joints need no watch entry, because each Sync visits all of them; pending_ alone makes a query
  // build the new one.
  if (std::find(joints_.begin(), joints_.end(), joint) == joints_.end()) joints_.push_back(joint);
  pending_ = true;
}
void PhysicsModule::Remove(Joint2D* joint) { Erase(joints_, joint); }

void PhysicsModule::Sync() {
  // While this is set, DeliverEndedContacts returns at once, so contacts ended by rebuilding
  // fixtures wait in the queue and no game code runs in the middle of a sync.
  syncing_ = true;
  bool hierarchy = hierarchyChanged_;
  // Cleared before the work, so that a change flagged during this sync is kept for the next one.
  hierarchyChanged_ = pending_ = false;
  if (hierarchy || watchStale_)
    SyncAll(hierarchy);
  else
    SyncChanged();
  // Applying a mass marks nothing new; indices keep the loop safe all the same.
  for (std::size_t i = 0; i < massQueue_.size(); ++i) massQueue_[i]->ApplyMass();
  massQueue_.clear();
  // Joints come last because they connect bodies, which must already exist with their final pose
  // and mass.
  for (Joint2D* j : joints_) j->SyncToWorld(*ground_);
  // Tested again rather than remembered from above: a collider synced by SyncChanged may have made
  // the list stale through CollidersChanged.
  if (watchStale_) RebuildWatch();
  syncing_ = false;
}

void PhysicsModule::SyncAll(bool hierarchy) {
  // Bodies go first, because colliders look up their body and attach to it. A hierarchy change
  // syncs every component, whatever its own check says.
  for (Rigidbody2D* b : bodies_)
    if (hierarchy || b->NeedsSync()) b->SyncToWorld();
  for (Collider2D* c : colliders_)
    if (hierarchy || c->NeedsSync()) c->SyncToWorld(hierarchy);
  RefreshBodyLists();
}

// Rebuilds the lists from the bodies' present state, which also folds in moves added by QueueMove
// without listing a body twice.
void PhysicsModule::RefreshBodyLists() {
  interpolating_.clear();
  moving_.clear();
  fullKinematic_ = false;
  for (Rigidbody2D* b : bodies_) {
    if (b->Interpolates()) interpolating_.push_back(b);
    if (b->HasMove()) moving_.push_back(b);
    fullKinematic_ = fullKinematic_ || b->MeetsAllKinematic();
  }
}

void PhysicsModule::LookAtTree() {
  // Something was re-parented, activated or added somewhere. Objects that are, or were, children
  // may now belong to another body; root objects that stay roots keep what they had.
  treeSeen_ = GameObject::treeVersion();
  for (Watch& w : watch_) {
    bool root = !w.object->parent();
    bool look = !root || !w.root;
    // Stored after look is worked out, which needs the old value. An object that was a root and
    // still is one is skipped; one that gained or lost a parent, or has one now, is looked at.
    w.root = root;
    w.direct = root && w.collider && w.collider->followsOwnObject();
    if (look && w.collider) changedColliders_.push_back({w.order, w.collider, true});
  }
}

void PhysicsModule::SyncChanged() {
  // Most steps nothing changed. Each component compares its fields and pose with what Box2D was
  // given; a body and the collider on its object share one entry. No prefetching: the loads of
  // the entries do not depend on one another, and asking for four lines ahead cost more time
  // than it saved (the busiest level's step 2.03-2.09 against 1.80-1.84 times the bare step).
  changedColliders_.clear();
  // Must come before the walk, which picks the cheap or the full check by the root and direct
  // flags refreshed here.
  if (GameObject::treeVersion() != treeSeen_) LookAtTree();
  bool bodiesChanged = false;
  // The count can be fixed: changes during the walk only mark the watch list stale, and Sync
  // rebuilds it afterwards.
  const std::size_t n = watch_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Watch& w = watch_[i];
    if (Rigidbody2D* b = w.body; b && (w.root ? b->NeedsSyncAsRoot(*w.pose) : b->NeedsSync())) {
      b->SyncToWorld();
      bodiesChanged = true;
    }
    // Colliders look for their bodies once every body is up to date.
    if (Collider2D* c = w.collider; c && (w.direct ? c->NeedsSyncAsRoot(*w.object, *w.pose) : c->NeedsSync()))
      changedColliders_.push_back({w.order, c, false});
  }
  // In the order colliders were added, as a full sync does: Box2D's contacts follow fixture order.
  // A collider listed twice (its place in the tree and a field both changed) is synced once. A
  // plain sort needs no buffer of its own, where a stable one takes one from the heap each time.
  std::sort(changedColliders_.begin(), changedColliders_.end());
  for (std::size_t i = 0; i < changedColliders_.size(); ++i) {
    const ChangedCollider& e = changedColliders_[i];
    // Sorting puts both entries of one collider side by side, the moved one first. With {4, c,
    // true} and {4, c, false}, c is synced once with moved set and the second entry is skipped.
    if (i > 0 && changedColliders_[i - 1].collider == e.collider) continue;
    e.collider->SyncToWorld(e.moved);
  }
  if (bodiesChanged) RefreshBodyLists();
}

void PhysicsModule::RebuildWatch() {
  watchStale_ = false;
  watch_.clear();
  treeSeen_ = GameObject::treeVersion();
  using Entry = std::pair<std::size_t, Collider2D*>;
  // Groups colliders by the body whose object they are built on. Each entry keeps its index in
  // colliders_, which later decides the order of rebuilding.
  std::unordered_map<const Rigidbody2D*, std::vector<Entry>> own;
  std::vector<Entry> alone;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    Rigidbody2D* rb = c->attachedRigidbody();
    if (rb && c->builtOnOwnBody())
      own[rb].push_back({i, c});
    else
      alone.push_back({i, c});
  }
  // One past the last index, for entries without a collider; their order is never used.
  const std::size_t none = colliders_.size();
  auto add = [this](Rigidbody2D* body, Collider2D* collider, const Component& on, std::size_t order) {
    bool root = !on.gameObject().parent();
    watch_.push_back({body, collider, &on.gameObject(), &on.transform(), order, root,
                      root && collider && collider->followsOwnObject()});
  };
  for (Rigidbody2D* b : bodies_) {
    auto it = own.find(b);
    if (it == own.end()) {
      add(b, nullptr, *b, none);
      continue;
    }
    const std::vector<Entry>& list = it->second;
    // The first collider shares the body's entry. The others get entries with a null body, so that
    // the body is checked only once per walk.
    add(b, list.front().second, *b, list.front().first);
    for (std::size_t i = 1; i < list.size(); ++i) add(nullptr, list[i].second, *b, list[i].first);
    own.erase(it);
  }
  // Colliders whose body is not listed (it cannot be, but nothing may go unchecked).
  for (auto& [body, list] : own) alone.insert(alone.end(), list.begin(), list.end());
  for (auto& [order, c] : alone) add(nullptr, c, *c, order);
}

void PhysicsModule::FixedStep() {
  const float dt = Time::fixedDeltaTime;
  Sync();
  // Runs after the sync, so that forces act on up-to-date bodies, and before the world step, which
  // consumes them.
  for (std::size_t i = 0; i < effectors_.size(); ++i) effectors_[i]->ApplyForces(dt);
  // Advanced before the two loops below: a body that both interpolates and has a move is called
  // twice, and the equal step number marks both calls as the same step.
  ++step_;
  for (Rigidbody2D* b : interpolating_) b->BeforeStep(dt, step_);
  for (Rigidbody2D* b : moving_) b->BeforeStep(dt, step_);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  // Also runs while old pairs remain, so that they get their end after the last body has switched
  // full kinematic contacts off. It must precede taking the queue, or its events would be told a
  // step late.
  if (fullKinematic_ || !kinematicTouching_.empty()) UpdateFullKinematicContacts();
  // A sleeping body did not move; a moved one is awake.
  for (Rigidbody2D* b : bodies_)
    if (const b2Body* body = b->body(); body && body->IsAwake()) b->AfterStep();
  // A move waits on while its body is switched off or asleep, as it always did.
  std::erase_if(moving_, [](const Rigidbody2D* b) { return !b->HasMove(); });
  // Takes the events out first: contacts that handlers end go to the fresh queue, not into the
  // batch being walked.
  std::vector<ContactEvent> batch = std::move(queue_);
  queue_.clear();
  DeliverBatch(batch);
}

// --- contacts ---

bool PhysicsModule::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = FixtureCollider(fa);
  Collider2D* b = FixtureCollider(fb);
  // Fixtures without a collider are exempt from layer and pair filtering.
  if (!a || !b) return true;
  if (!LayersCollide(a->gameObject().layer, b->gameObject().layer)) return false;
  return ignoredPairs_.empty() || !PairIgnored(a, b);
}

void PhysicsModule::BeginContact(b2Contact* contact) {
  Record(true, contact->GetFixtureA(), contact->GetFixtureB(), contact->GetManifold());
}

void PhysicsModule::EndContact(b2Contact* contact) {
  Record(false, contact->GetFixtureA(), contact->GetFixtureB(), nullptr);
}

void PhysicsModule::Record(bool begin, b2Fixture* fa, b2Fixture* fb, const b2Manifold* manifold) {
  Collider2D* a = FixtureCollider(fa);
  Collider2D* b = FixtureCollider(fb);
  if (!a || !b) return;
  // A pair of colliders may touch through several fixtures (capsules): it begins with the first
  // and ends with the last.
  std::uint64_t key = PairKey(a, b);
  int& count = touching_[key];
  count += begin ? 1 : -1;
  // For a capsule of three fixtures landing on a box the count runs 1, 2, 3 and only the first is
  // queued; on leaving it runs 2, 1, 0 and only the last is.
  if (begin ? count != 1 : count > 0) return;
  if (count <= 0) touching_.erase(key);
  ContactEvent e;
  e.begin = begin;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  e.a = a;
  e.b = b;
  e.pair = key;
  // Trigger events carry neither velocity nor points; Deliver passes only the other collider.
  if (!e.trigger) {
    const b2Body* ba = fa->GetBody();
    const b2Body* bb = fb->GetBody();
    e.relativeVelocity = Vec2Of(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    if (begin && manifold) {
      b2WorldManifold wm;
      wm.Initialize(manifold, ba->GetTransform(), fa->GetShape()->m_radius, bb->GetTransform(),
                    fb->GetShape()->m_radius);
      for (int i = 0; i < manifold->pointCount; ++i) {
        b2Vec2 p = wm.points[i];
        // Velocity at the contact point includes each body's spin, unlike the event's own
        // relativeVelocity, which compares linear velocities only.
        b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p);
        e.points.push_back({Vec2Of(p), Vec2Of(wm.normal), wm.separations[i], Vec2Of(rel)});
      }
    }
  }
  queue_.push_back(std::move(e));
}

void PhysicsModule::DeliverBatch(std::vector<ContactEvent>& batch) {
  // Calls nest: a handler that disables a collider can lead to DeliverEndedContacts, which tells a
  // batch of its own. The outer batch is remembered here and put back at the end.
  std::vector<ContactEvent>* outer = delivering_;
  delivering_ = &batch;
  // Begins go out before ends, so a pair that starts and stops touching within one batch gets its
  // Enter before its Exit.
  for (bool begins : {true, false})
    for (std::size_t i = 0; i < batch.size(); ++i)
      if (batch[i].begin == begins && !batch[i].done) {
        // Nothing adds to a batch while it is told (ended contacts go to the queue), so the
        // event stays where it is.
        batch[i].done = true;
        Deliver(batch[i]);
      }
  delivering_ = outer;
}

// Marks the untold begin as done, so that DeliverBatch passes over it. True tells the caller to
// drop the matching end too, so game code sees neither.
bool PhysicsModule::CancelPendingBegin(std::uint64_t pair) {
  if (!delivering_) return false;
  for (ContactEvent& e : *delivering_)
    if (e.begin && !e.done && e.pair == pair) {
      e.done = true;
      return true;
    }
  return false;
}

void PhysicsModule::DeliverEndedContacts() {
  // During a sync or a world step the events stay queued and go out with a later batch.
  if (syncing_ || world_->IsLocked() || queue_.empty()) return;
  std::vector<ContactEvent> ended = std::move(queue_);
  queue_.clear();
  // A pair whose begin is still waiting in the batch being told never happened for game code.
  std::erase_if(ended, [this](const ContactEvent& e) { return !e.begin && CancelPendingBegin(e.pair); });
  DeliverBatch(ended);
}

void PhysicsModule::Deliver(ContactEvent& e) {
  Collider2D* a = e.a.get();
  Collider2D* b = e.b.get();
  // The references come up null once a collider is gone, and the event is dropped.
  if (!a || !b) return;
  // An earlier handler may have taken a collider out of the world since the step. Such a begin is
  // dropped, while an end is still told.
  if (e.begin && (!a->inWorld() || !b->inWorld())) return;
  if (e.trigger) {
    ForEachReceiver(*a, [&](Component& c) { e.begin ? c.OnTriggerEnter2D(*b) : c.OnTriggerExit2D(*b); });
    // Handlers on the first side may have destroyed either collider, so both references are read
    // again before the second side is told.
    if (e.b.get() && e.a.get())
      ForEachReceiver(*b, [&](Component& c) { e.begin ? c.OnTriggerEnter2D(*a) : c.OnTriggerExit2D(*a); });
    return;
  }
  // Each side sees the normal pointing from the other collider towards itself.
  Collision2D forA(b, a), forB(a, b);
  // The stored value is b's velocity minus a's. With a at rest and b falling at (0, -5), a is told
  // (0, -5) and b is told (0, 5).
  forA.relativeVelocity = e.relativeVelocity;
  forB.relativeVelocity = -e.relativeVelocity;
  for (const ContactPoint2D& p : e.points) {
    forA.contacts.push_back({p.point, -p.normal, p.separation, p.relativeVelocity});
    forB.contacts.push_back({p.point, p.normal, p.separation, -p.relativeVelocity});
  }
  ForEachReceiver(*a, [&](Component& c) { e.begin ? c.OnCollisionEnter2D(forA) : c.OnCollisionExit2D(forA); });
  if (e.b.get() && e.a.get())
    ForEachReceiver(*b, [&](Component& c) { e.begin ? c.OnCollisionEnter2D(forB) : c.OnCollisionExit2D(forB); });
}

void PhysicsModule::SayGoodbye(b2Joint* joint) {
  // Box2D calls this when destroying a body takes the joint with it. The component drops its
  // pointer, and pending_ has the next sync visit it again.
  if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) {
    j->ForgetJoint();
    pending_ = true;
  }
}

void PhysicsModule::SayGoodbye(b2Fixture* fixture) {
  // Comes before ForgetFixture, because recording the end still reads the fixture's collider, body
  // and sensor flag.
  FixtureGone(fixture);
  if (Collider2D* c = FixtureCollider(fixture)) {
    c->ForgetFixture(fixture);
    pending_ = true;
  }
}

void PhysicsModule::WakeAround(b2Body* body) {
  // The contact list covers bodies Box2D already pairs with this one. The box query below adds
  // dynamic bodies at the new place that have no contact with it yet.
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  struct Query final : b2QueryCallback {
    b2Body* self;
    bool ReportFixture(b2Fixture* f) override {
      // Only bounding boxes are compared, so a body that is merely near may wake as well; that
      // costs some work but changes no contact.
      if (f->GetBody() != self && f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } query;
  query.self = body;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
      world_->QueryAABB(&query, box);
    }
}

void PhysicsModule::Forget(const Collider2D* collider) {
  if (ignoredPairs_.empty()) return;
  auto slot = static_cast<std::uint32_t>(collider->instanceId());
  // Removes each key with this slot in either half. A key left behind would apply to any later
  // collider with the same slot number.
  std::erase_if(ignoredPairs_, [slot](std::uint64_t k) {
    return static_cast<std::uint32_t>(k >> 32) == slot || static_cast<std::uint32_t>(k) == slot;
  });
}

// --- filtering ---

void PhysicsModule::SetLayerIgnore(int a, int b, bool on) {
  // The matrix has 32 layers with a 32-bit mask each; other numbers are ignored without an error.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // A temporary settings object lends its SetIgnore, so that the rule for writing matrix bits
  // stays in one place.
  PhysicsSettings s;
  s.ignore = ignore_;
  s.SetIgnore(a, b, on);
  ignore_ = s.ignore;
  RefilterAll();
}

void PhysicsModule::SetPairIgnore(const Collider2D* a, const Collider2D* b, bool on) {
  if (on)
    ignoredPairs_.insert(PairKey(a, b));
  else
    ignoredPairs_.erase(PairKey(a, b));
  // Refilter makes Box2D judge existing contacts again and look for new pairs at the next step;
  // without it, a change would not reach pairs already touching.
  for (const Collider2D* c : {a, b})
    for (b2Fixture* f : c->fixtures()) f->Refilter();
}

bool PhysicsModule::PairIgnored(const Collider2D* a, const Collider2D* b) const {
  return ignoredPairs_.count(PairKey(a, b)) != 0;
}

void PhysicsModule::RefilterAll() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// --- kinematic bodies that meet static and kinematic ones ---

namespace {
// Box2D makes contacts only where a dynamic body takes part; these pairs are found here instead.
bool Overlapping(b2Fixture* f, b2Fixture* g) {
  const b2Transform& xf = f->GetBody()->GetTransform();
  const b2Transform& xg = g->GetBody()->GetTransform();
  // b2TestOverlap compares single children, and a chain shape has one per segment, so every
  // combination is tried.
  for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
    for (int j = 0; j < g->GetShape()->GetChildCount(); ++j)
      if (b2TestOverlap(f->GetShape(), i, g->GetShape(), j, xf, xg)) return true;
  return false;
}

// Takes circle with circle, polygon with circle, and polygon with polygon, in that order of
// arguments. A circle given first with a polygon returns false, so the caller tries both orders.
// Other shapes, such as edges, have no manifold here.
bool ManifoldOf(b2Fixture* f, b2Fixture* g, b2Manifold& m) {
  const b2Transform& xf = f->GetBody()->GetTransform();
  const b2Transform& xg = g->GetBody()->GetTransform();
  auto* sf = f->GetShape();
  auto* sg = g->GetShape();
  using T = b2Shape::Type;
  if (sf->GetType() == T::e_circle && sg->GetType() == T::e_circle)
    b2CollideCircles(&m, static_cast<b2CircleShape*>(sf), xf, static_cast<b2CircleShape*>(sg), xg);
  else if (sf->GetType() == T::e_polygon && sg->GetType() == T::e_circle)
    b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sf), xf, static_cast<b2CircleShape*>(sg), xg);
  else if (sf->GetType() == T::e_polygon && sg->GetType() == T::e_polygon)
    b2CollidePolygons(&m, static_cast<b2PolygonShape*>(sf), xf, static_cast<b2PolygonShape*>(sg), xg);
  else
    return false;
  return m.pointCount > 0;
}
}  // namespace

void PhysicsModule::UpdateFullKinematicContacts() {
  std::vector<KinematicPair> now;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body();
    if (!body || !rb->useFullKinematicContacts || body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      struct Query final : b2QueryCallback {
        PhysicsModule* self;
        b2Fixture* f;
        std::vector<KinematicPair>* now;
        bool ReportFixture(b2Fixture* g) override {
          b2Body* other = g->GetBody();
          // Pairs with a dynamic body are left to Box2D, which would otherwise report them a
          // second time. The query compares boxes only, hence the exact overlap test at the end.
          if (other == f->GetBody() || other->GetType() == b2_dynamicBody || !self->ShouldCollide(f, g) ||
              !Overlapping(f, g))
            return true;
          // Two full kinematic bodies find each other from both sides. Ordering the fixtures by
          // address makes both finds the same pair, which is then stored once.
          KinematicPair p = f < g ? KinematicPair{f, g} : KinematicPair{g, f};
          if (std::find(now->begin(), now->end(), p) == now->end()) now->push_back(p);
          return true;
        }
      } query;
      query.self = this;
      query.f = f;
      query.now = &now;
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
        world_->QueryAABB(&query, box);
      }
    }
  }
  for (const KinematicPair& p : now)
    if (std::find(kinematicTouching_.begin(), kinematicTouching_.end(), p) == kinematicTouching_.end()) {
      b2Manifold m;
      bool solid = !p.a->IsSensor() && !p.b->IsSensor();
      if (solid && ManifoldOf(p.a, p.b, m))
        Record(true, p.a, p.b, &m);
      else if (solid && ManifoldOf(p.b, p.a, m))
        Record(true, p.b, p.a, &m);
      else
        Record(true, p.a, p.b, nullptr);
    }
  // Ends follow begins on purpose of the count: when two colliders trade one touching fixture pair
  // for another in the same step, it runs 1, 2, 1 and neither an Enter nor an Exit is told.
  for (const KinematicPair& p : kinematicTouching_)
    if (std::find(now.begin(), now.end(), p) == now.end()) Record(false, p.a, p.b, nullptr);
  kinematicTouching_ = std::move(now);
}

void PhysicsModule::FixtureGone(b2Fixture* fixture) {
  // Recording only queues the end; the pair leaves the list here, so that the next kinematic
  // update does not touch the destroyed fixture.
  std::erase_if(kinematicTouching_, [&](const KinematicPair& p) {
    if (p.a != fixture && p.b != fixture) return false;
    Record(false, p.a, p.b, nullptr);
    return true;
  });
}

// --- the frame: interpolation and presses on colliders ---

void PhysicsModule::WriteInterpolated() {
  float dt = Time::fixedDeltaTime;
  // The share of a step passed since the last one: with a step of 0.02, a time of 1.05 and a fixed
  // time of 1.04 give 0.5. A zero step gives 1, and the clamp keeps poses from running beyond the
  // last step.
  float t = dt > 0.f ? static_cast<float>((Time::timeExact - Time::fixedTimeExact) / dt) : 1.f;
  t = std::clamp(t, 0.f, 1.f);
  for (Rigidbody2D* b : bodies_)
    if (b->interpolation == RigidbodyInterpolation2D::Interpolate) b->WriteTransform(t);
}

void PhysicsModule::PointerCallbacks() {
  // Runs every frame, pressed or not, and first, so that the press below compares up-to-date
  // transforms.
  WriteInterpolated();
  bool began = false, ended = false;
  Vec2 screen;
  if (Input::touchMode) {
    for (const Touch& t : Input::touches()) {
      // Only one finger presses at a time; others that touch down are ignored until it lifts.
      if (pressedFinger_ < 0 && !began && t.phase == TouchPhase::Began) {
        began = true;
        screen = t.position;
        pressedFinger_ = t.fingerId;
      } else if (t.fingerId == pressedFinger_ && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
        ended = true;
      }
    }
  } else {
    began = Input::GetMouseButtonDown(0);
    ended = Input::GetMouseButtonUp(0);
    screen = Input::mousePosition();
  }
  // Without a screenToWorld function the screen position itself serves as the world position.
  if (began && !Input::pointerCapturedByUI) PressAt(Input::screenToWorld ? Input::screenToWorld(screen) : screen);
  // Handled after the press, so that a click that starts and ends within one frame gives Down and
  // then Up.
  if (ended) {
    ReleasePress();
    pressedFinger_ = -1;
  }
}

std::vector<Collider2D*> PhysicsModule::PressCandidates(Vec2 p) {
  SyncPending();
  struct Query final : b2QueryCallback {
    b2Vec2 point;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = FixtureCollider(f);
      // The box query only gathers candidates and TestPoint decides. A collider with several
      // fixtures at the point is listed once.
      if (c && f->TestPoint(point) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      return true;
    }
  } query;
  query.point = {p.x, p.y};
  world_->QueryAABB(&query, {{p.x - b2_linearSlop, p.y - b2_linearSlop}, {p.x + b2_linearSlop, p.y + b2_linearSlop}});
  // Ignore Raycast never takes presses; TransparentFX only where nothing else lies.
  std::erase_if(query.found, [](Collider2D* c) { return c->gameObject().layer == 2; });
  bool anySolid =
      std::any_of(query.found.begin(), query.found.end(), [](Collider2D* c) { return c->gameObject().layer != 1; });
  if (anySolid) std::erase_if(query.found, [](Collider2D* c) { return c->gameObject().layer == 1; });
  return query.found;
}

void PhysicsModule::PressAt(Vec2 world) {
  std::vector<Collider2D*> found = PressCandidates(world);
  if (found.empty()) return;
  // Nearest to the camera (smallest z) wins; among equals the one latest in scene order.
  std::vector<GameObject*> order;
  if (Engine* engine = Engine::Current())
    for (GameObject* root : engine->AllRoots())
      root->VisitTree([&](GameObject& g) {
        order.push_back(&g);
        return true;
      });
  // Without a running engine the order is empty and every rank is 0, so the first collider found
  // wins a tie in z.
  auto rank = [&](Collider2D* c) { return std::find(order.begin(), order.end(), &c->gameObject()) - order.begin(); };
  Collider2D* best = nullptr;
  for (Collider2D* c : found) {
    if (!best) {
      best = c;
      continue;
    }
    float z = c->transform().position().z, bz = best->transform().position().z;
    if (z < bz || (z == bz && rank(c) > rank(best))) best = c;
  }
  GameObject& target = best->gameObject();
  // Remembered before any handler runs, so that the release goes to this object wherever the
  // pointer is by then.
  pressed_ = &target;
  Ref<GameObject> alive(&target);
  for (std::size_t i = 0; alive && i < target.components().size(); ++i)
    if (!target.components()[i]->destroyed()) target.components()[i]->OnMouseDown();
}

void PhysicsModule::ReleasePress() {
  GameObject* target = pressed_.get();
  // Cleared before the handlers run, so that one press yields at most one release. The target is
  // null when nothing was hit or the object is gone.
  pressed_ = nullptr;
  if (!target || target->destroyed()) return;
  Ref<GameObject> alive(target);
  for (std::size_t i = 0; alive && i < target->components().size(); ++i)
    if (!target->components()[i]->destroyed()) target->components()[i]->OnMouseUp();
}
