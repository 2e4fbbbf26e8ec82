#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"

namespace {
// Casts longer than this are cut: Box2D's tree needs a finite segment.
constexpr float kLongestCast = 1e6f;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool Accepts(b2Fixture* f, int layerMask, bool hitTriggers) {
  Collider2D* c = ColliderOf(f);
  if (!c || (f->IsSensor() && !hitTriggers)) return false;
  return (layerMask >> (c->gameObject().layer & 31) & 1) != 0;
}

PhysicsModule* ReadyModule() {
  PhysicsModule* m = PhysicsModule::Current();
  if (m) m->SyncPending();
  return m;
}

// Gathers the hits of one cast; nearest only keeps clipping the ray to the closest hit so far.
class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(int mask, bool triggers, bool nearestOnly) : mask_(mask), triggers_(triggers), nearest_(nearestOnly) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Accepts(f, mask_, triggers_)) return -1.f;
    Collider2D* c = ColliderOf(f);
    auto same = std::find_if(hits.begin(), hits.end(), [c](const RaycastHit2D& h) { return h.collider() == c; });
    if (same != hits.end() && same->fraction <= fraction) return nearest_ ? fraction : 1.f;
    if (same != hits.end()) hits.erase(same);
    if (nearest_) hits.clear();
    RaycastHit2D hit;
    hit.point = hit.centroid = {point.x, point.y};
    hit.normal = {normal.x, normal.y};
    hit.fraction = fraction;
    hit.colliderRef = c;
    hits.push_back(hit);
    return nearest_ ? fraction : 1.f;
  }
  std::vector<RaycastHit2D> hits;

 private:
  int mask_;
  bool triggers_;
  bool nearest_;
};

std::vector<RaycastHit2D> Cast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers,
                               bool nearestOnly) {
  PhysicsModule* m = ReadyModule();
  Vec2 unit = direction.normalized();
  if (!m || unit == Vec2{} || !(distance >= 0.f)) return {};
  float length = std::min(distance, kLongestCast);
  std::vector<RaycastHit2D> hits;
  if (Physics2D::queriesStartInColliders) {
    for (Collider2D* c : Physics2D::OverlapPointAll(origin, layerMask)) {
      if (c->isTrigger && !hitTriggers) continue;
      RaycastHit2D hit;
      hit.point = hit.centroid = origin;
      hit.normal = -unit;
      hit.colliderRef = c;
      hits.push_back(hit);
      if (nearestOnly) return hits;
    }
  }
  RayCollector collector(layerMask, hitTriggers, nearestOnly);
  if (length > 0.f) {
    Vec2 end = origin + unit * length;
    m->world().RayCast(&collector, {origin.x, origin.y}, {end.x, end.y});
  }
  for (RaycastHit2D& h : collector.hits) {
    if (std::any_of(hits.begin(), hits.end(), [&](const RaycastHit2D& o) { return o.collider() == h.collider(); }))
      continue;
    h.distance = h.fraction * length;
    if (std::isfinite(distance) && distance > 0.f) h.fraction = h.distance / distance;
    hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

template <class Test>
std::vector<Collider2D*> Overlap(b2AABB box, int layerMask, Test test, bool firstOnly) {
  std::vector<Collider2D*> out;
  PhysicsModule* m = ReadyModule();
  if (!m) return out;
  struct Query final : b2QueryCallback {
    std::vector<Collider2D*>* out;
    int mask;
    Test* test;
    bool first;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (!Accepts(f, mask, Physics2D::queriesHitTriggers) || !(*test)(f)) return true;
      if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return !first;
    }
  } query;
  query.out = &out;
  query.mask = layerMask;
  query.test = &test;
  query.first = firstOnly;
  m->world().QueryAABB(&query, box);
  return out;
}

std::vector<Collider2D*> CircleOverlap(Vec2 center, float radius, int layerMask, bool firstOnly) {
  b2CircleShape circle;
  circle.m_p.Set(center.x, center.y);
  circle.m_radius = std::max(radius, 0.f);
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box{{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
  return Overlap(
      box, layerMask,
      [&](b2Fixture* f) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
          if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity, f->GetBody()->GetTransform())) return true;
        return false;
      },
      firstOnly);
}

std::vector<Collider2D*> PointOverlap(Vec2 p, int layerMask, bool firstOnly) {
  b2AABB box{{p.x - b2_linearSlop, p.y - b2_linearSlop}, {p.x + b2_linearSlop, p.y + b2_linearSlop}};
  return Overlap(box, layerMask, [&](b2Fixture* f) { return f->TestPoint({p.x, p.y}); }, firstOnly);
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return Raycast(origin, direction, distance, layerMask, queriesHitTriggers);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers) {
  auto hits = Cast(origin, direction, distance, layerMask, hitTriggers, true);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return RaycastAll(origin, direction, distance, layerMask, queriesHitTriggers);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                bool hitTriggers) {
  return Cast(origin, direction, distance, layerMask, hitTriggers, false);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
  auto found = CircleOverlap(center, radius, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  return CircleOverlap(center, radius, layerMask, false);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  auto found = PointOverlap(point, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
  return PointOverlap(point, layerMask, false);
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (auto* m = PhysicsModule::Current(); m && a && b && a != b) m->SetPairIgnore(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
  auto* m = PhysicsModule::Current();
  return m && a && b && m->PairIgnored(a, b);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (auto* m = PhysicsModule::Current()) m->SetLayerIgnore(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  auto* m = PhysicsModule::Current();
  return m && !m->LayersCollide(layer1, layer2);
}

Vec2 Physics2D::gravity() {
  auto* m = PhysicsModule::Current();
  if (!m) return {0.f, -9.81f};
  b2Vec2 g = m->world().GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) {
  if (auto* m = PhysicsModule::Current()) m->world().SetGravity({g.x, g.y});
}

static const bool physics2dRegistered = TypeRegistry::Instance().AddClass("Physics2D", [](ClassBuilder& t) {
  t.Static("queriesHitTriggers", &Physics2D::queriesHitTriggers);
  t.Static("queriesStartInColliders", &Physics2D::queriesStartInColliders);
  t.StaticProperty<Vec2>("gravity", [] { return Physics2D::gravity(); }, [](Vec2 g) { Physics2D::SetGravity(g); });
  t.StaticMethod("IgnoreLayerCollision", &Physics2D::IgnoreLayerCollision);
  t.StaticMethod("GetIgnoreLayerCollision", &Physics2D::GetIgnoreLayerCollision);
});
