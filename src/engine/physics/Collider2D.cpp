#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WorldLimits.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
Vec2 Rotate(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

// Shapes lie in body space, which may itself sit at the world's edge: twice the bounds.
bool InRange(b2Vec2 p) {
  return std::fabs(p.x) <= 2 * WorldLimits::kMaxCoordinate && std::fabs(p.y) <= 2 * WorldLimits::kMaxCoordinate;
}

bool SaneCircle(const b2Shape& shape) {
  if (shape.GetType() != b2Shape::e_circle) return true;
  const auto& c = static_cast<const b2CircleShape&>(shape);
  return InRange(c.m_p) && c.m_radius > 0.f && c.m_radius <= 2 * WorldLimits::kMaxCoordinate;
}

// A place for a body: the nearest within the world's bounds, and an angle that is a number.
Vec2 PlaceFor(Vec2 p) { return WorldLimits::Clamp(p); }
float AngleFor(float degrees) { return std::isfinite(degrees) ? degrees : 0.f; }
}  // namespace

bool Collider2D::SetPolygon(b2PolygonShape& shape, const b2Vec2* points, int count) {
  // Box2D merges corners closer than half a slop and asserts when fewer than three remain or the
  // area vanishes; at large coordinates float spacing alone can merge them. Twice that margin here.
  bool sane = count >= 3 && count <= b2_maxPolygonVertices;
  for (int i = 0; sane && i < count; ++i) {
    sane = InRange(points[i]);
    for (int j = 0; sane && j < i; ++j) sane = b2DistanceSquared(points[i], points[j]) > b2_linearSlop * b2_linearSlop;
  }
  double area = 0.0;
  for (int i = 0; sane && i < count; ++i) {
    const b2Vec2& a = points[i];
    const b2Vec2& b = points[(i + 1) % count];
    area += (static_cast<double>(a.x) - points[0].x) * (static_cast<double>(b.y) - points[0].y) -
            (static_cast<double>(b.x) - points[0].x) * (static_cast<double>(a.y) - points[0].y);
  }
  if (!sane || !(std::fabs(area) * 0.5 > b2_linearSlop * b2_linearSlop)) {
    refused_ = true;
    return false;
  }
  shape.Set(points, count);
  return true;
}

void Collider2D::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("offset", offset);
  r.Field("isTrigger", isTrigger);
  r.Field("usedByEffector", usedByEffector);
  r.Field("friction", friction);
  r.Field("bounciness", bounciness);
}

void Collider2D::WatchShape(const void* a, const void* b, const void* c) {
  const void* fields[3] = {a, b, c};
  for (std::size_t i = 0; i < shapeFields_.size(); ++i) shapeFields_[i] = fields[i] ? fields[i] : &kNoField;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return attached_.get(); }

void Collider2D::OnEnable() {
  if (auto* m = PhysicsModule::Current()) m->Add(this);
}

void Collider2D::OnDisable() {
  DestroyFixtures();
  if (auto* m = PhysicsModule::Current()) {
    m->Remove(this);
    m->DeliverEndedContacts();
  }
}

void Collider2D::OnDestroy() {
  if (auto* m = PhysicsModule::Current()) m->Forget(this);
}

Collider2D::~Collider2D() {
  DestroyFixtures();
  if (auto* m = PhysicsModule::Current()) m->Remove(this);
}

Rigidbody2D* Collider2D::FindBody() const {
  for (GameObject* g = &gameObject(); g; g = g->parent())
    if (auto* rb = g->GetComponent<Rigidbody2D>(); rb && rb->EnsureBody()) return rb;
  return nullptr;
}

Collider2D::Built Collider2D::Wanted(Rigidbody2D* rb) const {
  Built w;
  w.shape = ReadShape();
  w.fields = *this;
  w.layer = gameObject().layer;
  w.scale = Flat(transform().lossyScale());
  w.body = rb ? rb->body() : nullptr;
  w.relativeFromOwnObject = rb && &rb->gameObject() == &gameObject();
  if (rb && &rb->gameObject() != &gameObject()) {
    Transform& bt = rb->transform();
    float bodyAngle = bt.rotation() * Mathf::Deg2Rad;
    w.relativePosition = Rotate(Flat(transform().position()) - Flat(bt.position()), -bodyAngle);
    w.relativeRotation = transform().rotation() - bt.rotation();
  }
  return w;
}

bool Collider2D::Unchanged() const {
  // Bit patterns, as the per-step check compares them: a field it saw change is built again.
  const Transform& t = gameObject().transform();
  Vec3 scale = gameObject().parent() ? t.lossyScale() : t.localScale;
  return ReadShape() == built_.shape && !DiffersFrom(built_.fields) && Same({scale.x, scale.y}, built_.scale);
}

void Collider2D::RememberChain() {
  chain_.clear();
  chainTree_ = GameObject::treeVersion();
  if (fixtures_.empty()) return;
  // Below the body, every local pose adds to where the shapes sit on it; from the body up, only
  // the scales do (the body carries the shapes wherever it goes).
  const GameObject* bodyObject = attached_ && built_.body ? &attached_->gameObject() : nullptr;
  bool placed = true;
  for (const GameObject* g = &gameObject(); g; g = g->parent()) {
    if (g == bodyObject) placed = false;
    const Transform& t = g->transform();
    chain_.push_back({&t, t.localPosition, t.localEulerAngles, t.localScale, placed});
  }
}

bool Collider2D::NeedsSyncSlow() const {
  bool onOwnObject = !fixtures_.empty() && (ownBody_ || built_.relativeFromOwnObject);
  if (!onOwnObject || gameObject().layer != built_.layer || !Unchanged()) return true;
  if (!ownBody_) return false;
  const Transform& t = transform();
  bool root = !gameObject().parent();
  Vec2 p = root ? Flat(t.localPosition) : Flat(t.position());
  float r = root ? t.localEulerAngles.z : t.rotation();
  return !Same(p, ownBodyPosition_) || !Same(r, ownBodyRotation_);
}

void Collider2D::SyncToWorld(bool hierarchyChanged) {
  Follow(hierarchyChanged);
  RememberChain();
}

void Collider2D::Follow(bool hierarchyChanged) {
  // The common case, checked cheaply every step: built on its own object's body (or its own static
  // body) and nothing changed but perhaps the layer or the place.
  bool onOwnObject = !fixtures_.empty() && (ownBody_ || built_.relativeFromOwnObject);
  if (!hierarchyChanged && onOwnObject && Unchanged()) {
    if (gameObject().layer != built_.layer) {
      // A new layer is a new filter: touching pairs that no longer collide end at the next step.
      for (b2Fixture* f : fixtures_) f->Refilter();
      built_.layer = gameObject().layer;
    }
    FollowTransform();
    return;
  }
  Rigidbody2D* rb = FindBody();
  Built w = Wanted(rb);
  bool asBuilt = Unchanged() && w.body == built_.body && w.relativePosition == built_.relativePosition &&
                 w.relativeRotation == built_.relativeRotation;
  // A collider left out of the world stays out until something about it changes.
  if (refused_ && asBuilt) return;
  bool same = !fixtures_.empty() && asBuilt;
  if (!same) {
    Build(w, rb);
    return;
  }
  if (w.layer != built_.layer) {
    for (b2Fixture* f : fixtures_) f->Refilter();
    built_.layer = w.layer;
  }
  FollowTransform();
}

void Collider2D::Build(const Built& wanted, Rigidbody2D* rb) {
  DestroyFixtures();
  PhysicsModule* m = PhysicsModule::Current();
  if (!m) return;
  Transform& t = transform();
  b2Body* target = rb ? rb->body() : nullptr;
  if (!target) {
    b2BodyDef def;
    def.type = b2_staticBody;
    ownBodyPosition_ = PlaceFor(Flat(t.position()));
    ownBodyRotation_ = AngleFor(t.rotation());
    def.position = {ownBodyPosition_.x, ownBodyPosition_.y};
    def.angle = ownBodyRotation_ * Mathf::Deg2Rad;
    ownBody_ = m->world().CreateBody(&def);
    target = ownBody_;
  }
  float relAngle = wanted.relativeRotation * Mathf::Deg2Rad;
  Vec2 relPos = wanted.relativePosition;
  Vec2 scale = wanted.scale;
  PointMap toBody = [&](Vec2 p) { return Rotate({p.x * scale.x, p.y * scale.y}, relAngle) + relPos; };
  b2FixtureDef def;
  // No density: Box2D's own sum of mass and inertia loses a small shape far from its body's origin
  // (and asserts); Rigidbody2D sets the mass data itself.
  def.density = 0.f;
  def.friction = friction;
  def.restitution = bounciness;
  def.isSensor = isTrigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  refused_ = false;
  BuildShapes(toBody, {std::fabs(scale.x), std::fabs(scale.y)}, [&](const b2Shape& shape) {
    if (!SaneCircle(shape)) refused_ = true;
    if (refused_) return;
    def.shape = &shape;
    fixtures_.push_back(target->CreateFixture(&def));
  });
  if (refused_) {
    // All or nothing: a collider with a shape missing would behave as no designer meant.
    DestroyFixtures();
    refused_ = true;
    Log::Error(gameObject().name() + ": " + (typeInfo() ? typeInfo()->name : std::string("Collider2D")) +
               " is left out of the physics world: its shape lies beyond ±1000000 units, or is too thin for "
               "where it lies (offset, size and scale)");
    built_ = wanted;
    return;
  }
  built_ = wanted;
  attached_ = rb;
  if (rb) rb->MarkMassDirty();
  m->CollidersChanged();
}

void Collider2D::FollowTransform() {
  if (!ownBody_) return;
  Transform& t = transform();
  bool root = !gameObject().parent();
  Vec2 p = root ? Flat(t.localPosition) : Flat(t.position());
  float r = root ? t.localEulerAngles.z : t.rotation();
  if (Same(p, ownBodyPosition_) && Same(r, ownBodyRotation_)) return;
  if (!WorldLimits::Contains(p) || !std::isfinite(r)) {
    // Moved beyond the world by game code: the object stops at the edge.
    Log::Error(gameObject().name() + ": moved beyond ±1000000 units; it stops at the edge of the world");
    p = PlaceFor(p);
    r = AngleFor(r);
    if (root) {
      t.localPosition.x = p.x;
      t.localPosition.y = p.y;
      t.localEulerAngles.z = r;
    } else {
      t.SetPosition({p.x, p.y, t.position().z});
      t.SetRotation(r);
    }
  }
  ownBodyPosition_ = p;
  ownBodyRotation_ = r;
  ownBody_->SetTransform({p.x, p.y}, r * Mathf::Deg2Rad);
  if (auto* m = PhysicsModule::Current()) m->WakeAround(ownBody_);
}

void Collider2D::DestroyFixtures() {
  PhysicsModule* m = PhysicsModule::Current();
  if (m && !m->world().IsLocked()) {
    for (b2Fixture* f : fixtures_) {
      m->FixtureGone(f);
      f->GetBody()->DestroyFixture(f);
    }
    if (ownBody_) m->world().DestroyBody(ownBody_);
  }
  if (auto* rb = attached_.get(); rb && !fixtures_.empty()) rb->MarkMassDirty();
  if (m && !fixtures_.empty()) m->CollidersChanged();
  fixtures_.clear();
  ownBody_ = nullptr;
  attached_ = nullptr;
}

void Collider2D::ForgetFixture(b2Fixture* fixture) {
  std::erase(fixtures_, fixture);
  if (fixtures_.empty()) attached_ = nullptr;
  if (auto* m = PhysicsModule::Current()) m->CollidersChanged();
}

Bounds Collider2D::bounds() const {
  // Like the queries, bounds see colliders added since the last step.
  if (fixtures_.empty())
    if (PhysicsModule* physics = PhysicsModule::Current()) physics->SyncPending();
  Bounds out;
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      // Box2D pads polygons with a thin skin; the bounds are those of the shape as designed.
      if (f->GetShape()->GetType() == b2Shape::e_polygon) {
        b2Vec2 skin(f->GetShape()->m_radius, f->GetShape()->m_radius);
        box.lowerBound += skin;
        box.upperBound -= skin;
      }
      if (first) {
        out = Bounds({(box.lowerBound.x + box.upperBound.x) * 0.5f, (box.lowerBound.y + box.upperBound.y) * 0.5f, 0.f},
                     {box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y, 0.f});
        first = false;
      } else {
        out.Encapsulate({box.lowerBound.x, box.lowerBound.y});
        out.Encapsulate({box.upperBound.x, box.upperBound.y});
      }
    }
  }
  return out;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint({p.x, p.y})) return true;
  return false;
}
