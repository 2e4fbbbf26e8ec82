/*
 * Answers ray and overlap queries on the Box2D world, and passes gravity and ignore settings to
 * the physics module. Each query gets the module from ReadyModule, which syncs pending changes
 * first, then walks the broad phase and keeps the fixtures that pass both the filter and an exact
 * shape test. Results name colliders, so one with several fixtures appears once. Rays share
 * TreeRay and Trace, overlaps share Overlap. Without a current module, queries come back empty and
 * setters do nothing.
 */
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

// The fixture's user data holds its collider's address; a zero there gives null, which Accepts
// turns down.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The mask is shifted down by the layer and its lowest bit tested: mask 40 passes layer 5 (40 >> 5
// = 1) but not layer 4 (40 >> 4 = 2, lowest bit 0). A mask of -1 passes every layer.
bool Accepts(b2Fixture* f, int layerMask, bool hitTriggers) {
  Collider2D* c = ColliderOf(f);
  if (!c || (f->IsSensor() && !hitTriggers)) return false;
  return (layerMask >> (c->gameObject().layer & 31) & 1) != 0;
}

bool Contains(const b2AABB& box, b2Vec2 p) {
  return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
}

// Syncing here lets a query see changes made since the last step; a query that takes the world
// straight from Current() would miss them.
PhysicsModule* ReadyModule() {
  PhysicsModule* m = PhysicsModule::Current();
  if (m) m->SyncPending();
  return m;
}

// Walks Box2D's tree along the ray itself, so that one pass also finds the colliders the ray
// starts in (Box2D's own cast skips them) and filters without a second callback layer.
struct TreeRay {
  const b2BroadPhase* broadPhase;
  int mask;
  bool triggers;
  bool startInside;
  bool nearestOnly;
  /// A further test of the caller's, or null.
  const Physics2D::ColliderTest* accept;
  b2Vec2 origin;
  b2Vec2 unit;
  struct Hit {
    Collider2D* collider;
    float fraction;
    b2Vec2 point, normal;
  };
  std::vector<Hit> hits;  // every hit, when not nearestOnly
  Hit nearest{nullptr, 0.f, {}, {}};

  // The returned value steers the walk: input.maxFraction leaves the ray as long as it was, a
  // smaller one shortens it to that point, and zero ends it.
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    b2Fixture* f = proxy->fixture;
    // The shape first: most fixtures a long ray passes near are missed, and need no filtering.
    // A miss still counts when the ray starts inside, which only a box around the origin can be.
    b2RayCastOutput out;
    // These defaults describe a ray that starts inside the shape: fraction 0, the origin as the
    // point, and a normal facing back along the ray.
    Hit hit{ColliderOf(f), 0.f, origin, -unit};
    if (f->RayCast(&out, input, proxy->childIndex)) {
      hit.fraction = out.fraction;
      hit.point = input.p1 + out.fraction * (input.p2 - input.p1);
      hit.normal = out.normal;
    } else if (!startInside || !Contains(proxy->aabb, origin) || !f->TestPoint(origin)) {
      return input.maxFraction;
    }
    // A rejected fixture must not shorten the ray, or it would hide accepted ones behind it.
    if (!Accepts(f, mask, triggers) || (accept && !(*accept)(*hit.collider))) return input.maxFraction;
    if (nearestOnly) {
      // No comparison is needed: each accepted hit shortens the ray, so a later one can't lie
      // farther away.
      nearest = hit;
      return hit.fraction;
    }
    // One entry per collider, holding its closest hit: fractions 0.6 and then 0.3 on the same
    // collider leave 0.3.
    auto same = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider == hit.collider; });
    if (same == hits.end())
      hits.push_back(hit);
    else if (hit.fraction < same->fraction)
      *same = hit;
    return input.maxFraction;
  }
};

RaycastHit2D ToHit(const TreeRay::Hit& h, float distance, float castLength) {
  RaycastHit2D hit;
  hit.point = hit.centroid = {h.point.x, h.point.y};
  hit.normal = {h.normal.x, h.normal.y};
  hit.distance = h.fraction * castLength;
  // The fraction refers to the distance the caller asked for, not to the shortened cast. With
  // distance 2e6 the cast is 1e6 long, so a hit halfway is at 500000 and gets 0.25. An infinite or
  // zero distance has no such share, so the fraction of the cast is used.
  hit.fraction = std::isfinite(distance) && distance > 0.f ? hit.distance / distance : h.fraction;
  hit.colliderRef = h.collider;
  return hit;
}

// One pass of the ray; false when there is nothing to cast.
bool Trace(TreeRay& ray, Vec2 origin, Vec2 direction, float distance, float& castLength) {
  PhysicsModule* m = ReadyModule();
  Vec2 unit = direction.normalized();
  // Written as a negated comparison so that a NaN distance is refused along with negative ones.
  if (!m || unit == Vec2{} || !(distance >= 0.f)) return false;
  // An infinite distance becomes kLongestCast, and zero is stretched to b2_linearSlop because
  // Box2D's tree asserts on a segment without length.
  castLength = std::max(std::min(distance, kLongestCast), b2_linearSlop);
  ray.broadPhase = &m->world().GetContactManager().m_broadPhase;
  ray.startInside = Physics2D::queriesStartInColliders;
  ray.origin = {origin.x, origin.y};
  ray.unit = {unit.x, unit.y};
  b2RayCastInput input;
  input.p1 = ray.origin;
  input.p2 = ray.origin + castLength * ray.unit;
  input.maxFraction = 1.f;
  ray.broadPhase->RayCast(&ray, input);
  return true;
}

// Finds candidates by box, then applies the filter and the caller's test to each fixture. With
// firstOnly the walk stops at the first match in tree order, which need not be the nearest.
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
  // The circle's centre is already in world space, so its own transform must be the identity.
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box{{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
  return Overlap(
      box, layerMask,
      [&](b2Fixture* f) {
        // A chain shape has one child per edge, so testing child 0 alone would miss the rest.
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
          if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity, f->GetBody()->GetTransform())) return true;
        return false;
      },
      firstOnly);
}

// The box only picks candidates and TestPoint decides, so the margin adds no hits. Edge and chain
// shapes have no inside and are never found this way.
std::vector<Collider2D*> PointOverlap(Vec2 p, int layerMask, bool firstOnly) {
  b2AABB box{{p.x - b2_linearSlop, p.y - b2_linearSlop}, {p.x + b2_linearSlop, p.y + b2_linearSlop}};
  return Overlap(
      box, layerMask,
      [&](b2Fixture* f) {
        return f->TestPoint({p.x, p.y});
      },
      firstOnly);
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return Raycast(origin, direction, distance, layerMask, queriesHitTriggers);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers) {
  TreeRay ray{};
  ray.mask = layerMask;
  ray.triggers = hitTriggers;
  ray.nearestOnly = true;
  float castLength = 0.f;
  if (!Trace(ray, origin, direction, distance, castLength) || !ray.nearest.collider) return {};
  return ToHit(ray.nearest, distance, castLength);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers,
                                const ColliderTest& accept) {
  TreeRay ray{};
  ray.mask = layerMask;
  ray.triggers = hitTriggers;
  ray.nearestOnly = true;
  // Only the address is kept, which is enough because the cast ends before this call returns. The
  // test runs after the shape, layer and trigger checks, and refusing a collider lets the ray go
  // on past it.
  ray.accept = &accept;
  float castLength = 0.f;
  if (!Trace(ray, origin, direction, distance, castLength) || !ray.nearest.collider) return {};
  return ToHit(ray.nearest, distance, castLength);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return RaycastAll(origin, direction, distance, layerMask, queriesHitTriggers);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                bool hitTriggers) {
  TreeRay ray{};
  ray.mask = layerMask;
  ray.triggers = hitTriggers;
  float castLength = 0.f;
  std::vector<RaycastHit2D> out;
  if (!Trace(ray, origin, direction, distance, castLength)) return out;
  out.reserve(ray.hits.size());
  for (const TreeRay::Hit& h : ray.hits) out.push_back(ToHit(h, distance, castLength));
  // The tree reports hits in no order of distance. The stable sort keeps hits at equal distance,
  // such as several colliders around the origin, in the order they were found.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return out;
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

// The module answers whether the layers collide, hence the negation; without a module no pair
// counts as ignored.
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  auto* m = PhysicsModule::Current();
  return m && !m->LayersCollide(layer1, layer2);
}

// Without a module this reports a fixed default, and a value given to SetGravity is not kept.
Vec2 Physics2D::gravity() {
  auto* m = PhysicsModule::Current();
  if (!m) return {0.f, -9.81f};
  b2Vec2 g = m->world().GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) {
  if (auto* m = PhysicsModule::Current()) m->world().SetGravity({g.x, g.y});
}

// The constant exists for its initializer, which registers the class during static initialization.
static const bool physics2dRegistered = TypeRegistry::Instance().AddClass("Physics2D", [](ClassBuilder& t) {
  t.Static("queriesHitTriggers", &Physics2D::queriesHitTriggers);
  t.Static("queriesStartInColliders", &Physics2D::queriesStartInColliders);
  t.StaticProperty<Vec2>(
      "gravity", [] { return Physics2D::gravity(); }, [](Vec2 g) { Physics2D::SetGravity(g); });
  t.StaticMethod("IgnoreLayerCollision", &Physics2D::IgnoreLayerCollision);
  t.StaticMethod("GetIgnoreLayerCollision", &Physics2D::GetIgnoreLayerCollision);
});
