/*
 * Settles a small ball when it rises fast or touches the ground, and bends its path towards a near
 * hole when the player's ball hits it. The physics layer doubles as the settled mark that stops
 * Update from settling it again. A hit looks for a hole at once, but the nudge runs a frame later
 * in a routine that regroups the neighbouring balls and may still decline.
 */
#include "game/ball/Miniballs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/holes/BaseHoleObject.h"

HOLESHOT_COMPONENT(Miniballs);

namespace {
constexpr float kDragDelay = 2.f;    // seconds before a settled ball takes its drag
constexpr float kSettleSpeed = 2.f;  // upward speed that settles a loose ball
constexpr int kGroupedCount = 4;     // a group has more members than this
constexpr float kGroupCone = 0.5f;   // a grouped ball is nudged only when hit from the group's side
constexpr float kNudgeBlend = 0.7f;  // share of the hole direction in the nudged velocity
constexpr float kHoleAside = 0.1f;   // the hole lies on the player's ball's side ...
constexpr float kHoleBehind = 0.5f;  // ... and not ahead of its flight: no nudge

Vec2 Position(const Component& c) { return c.transform().position(); }
}  // namespace

// Falls back to the body on the same object when none was assigned; callers must still handle
// null.
Rigidbody2D* Miniballs::Body() const { return rb ? rb.get() : GetComponent<Rigidbody2D>(); }

// A dummy floats on layer 0, not on the settled layer, so Update can still settle it if it is
// thrown upwards.
void Miniballs::Awake() {
  if (!isDummy) return;
  if (Rigidbody2D* body = Body()) body->gravityScale = 0.f;
  gameObject().layer = 0;
  StartRoutine(DelayedDrag());
}

void Miniballs::Update() {
  Rigidbody2D* body = Body();
  if (body && gameObject().layer != kSettledLayer && body->velocity().y > kSettleSpeed) Settle();
}

void Miniballs::Settle() {
  if (Rigidbody2D* body = Body()) body->gravityScale = 0.f;
  gameObject().layer = kSettledLayer;
  StartRoutine(DelayedDrag());
  if (GameObject* ground = GameObject::FindWithTag("PyramidGround"))
    if (auto* groundCollider = ground->GetComponent<Collider2D>()) IgnoreGround(*groundCollider);
}

void Miniballs::IgnoreGround(Collider2D& ground) {
  if (auto* own = GetComponent<Collider2D>()) Physics2D::IgnoreCollision(own, &ground);
}

Routine Miniballs::DelayedDrag() {
  // The ball drifts undamped for this time, unless a hit by the player's ball sets the drag
  // sooner.
  co_await Seconds(kDragDelay);
  if (Rigidbody2D* body = Body()) body->drag = kSettledDrag;
}

void Miniballs::OnCollisionEnter2D(Collision2D& collision) {
  GameObject& other = collision.gameObject();
  if (other.CompareTag("PyramidGround")) {
    // Settle looks up a single ground object by tag, so the collider actually touched is ignored
    // here as well.
    if (Collider2D* ground = collision.collider()) IgnoreGround(*ground);
    Settle();
  }
  if (!other.CompareTag("PlayerBall")) return;
  if (BaseHoleObject* hole = NearestHole()) StartRoutine(NudgeTowards(hole, collision.rigidbody()));
  // Applied even when no hole is near and no nudge starts.
  if (Rigidbody2D* body = Body()) body->drag = kSettledDrag;
}

BaseHoleObject* Miniballs::NearestHole() const {
  BaseHoleObject* nearest = nullptr;
  // Starting from the reach, 4.6 by default, makes one comparison serve as both range limit and
  // nearest test.
  float best = 2.f * ClosestRadius;
  for (BaseHoleObject* hole : Object::FindObjectsOfType<BaseHoleObject>()) {
    float distance = Vec2::Distance(Position(*hole), Position(*this));
    if (distance < best) {
      best = distance;
      nearest = hole;
    }
  }
  return nearest;
}

// Rebuilds the list on each call and averages the positions: with this ball at (0, 0) and others
// at (2, 0) and (3, 0), the default radius of 2.7 drops the last and gives (1, 0).
Vec2 Miniballs::GetAllSpheresBound() {
  ClosestBallList.clear();
  Vec2 sum;
  const Vec2 own = Position(*this);
  for (Miniballs* other : Object::FindObjectsOfType<Miniballs>()) {
    if (Vec2::Distance(Position(*other), own) >= RadiusGroupSearch) continue;
    ClosestBallList.emplace_back(other);
    sum += Position(*other);
  }
  BallGroupAverageDistance = 0.f;
  // This ball is always a member, so the group is never empty.
  return ClosestBallList.empty() ? own : sum / static_cast<float>(ClosestBallList.size());
}

Routine Miniballs::NudgeTowards(Ref<BaseHoleObject> hole, Ref<Rigidbody2D> playerBall) {
  co_await NextFrame();
  Rigidbody2D* body = Body();
  // The hole, the player's ball or the body may have gone during the frame's wait.
  if (!hole || !playerBall || !body) co_return;
  const Vec2 own = Position(*this);
  // Must run before the group-size test below, because this call fills ClosestBallList.
  const Vec2 centre = GetAllSpheresBound();
  const Vec2 g = (centre - own).normalized();
  const Vec2 p = (playerBall->position() - own).normalized();
  // In a group of five or more, the player's ball must lie within 60 degrees of the direction to
  // the group's centre; smaller groups skip this test.
  if (static_cast<int>(ClosestBallList.size()) > kGroupedCount && Vec2::Dot(g, p) <= kGroupCone) co_return;
  const float s = playerBall->velocity().magnitude();
  const float ownSpeed = body->velocity().magnitude();
  // A faster player's ball lifts the speed to the mean of both, so 6 against 2 gives 4; a slower
  // one leaves it unchanged.
  const float speed = s > ownSpeed ? Mathf::Lerp(s, ownSpeed, 0.5f) : ownSpeed;
  const Vec2 h = (Position(*hole) - own).normalized();
  const Vec2 q = playerBall->velocity().normalized();
  // Declines when the player's ball is on the hole's side and not flying towards the hole: with
  // both the ball and the hole to the right and the flight to the left, the products are 1 and -1.
  if (Vec2::Dot(p, h) > kHoleAside && Vec2::Dot(h, q) < kHoleBehind) {
    co_await NextFrame();
    co_return;
  }
  const Vec2 f = body->velocity().normalized();
  // The blended direction is not normalised, so a sharp turn costs speed: f = (1, 0) and h = (0,
  // 1) give (0.3, 0.7), about 0.76 of the chosen speed.
  body->SetVelocity((f + (h - f) * kNudgeBlend) * speed);
}

void Miniballs::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("rb", rb);
  r.Field("isDummy", isDummy);
  r.Field("ClosestRadius", ClosestRadius);
  r.Field("RadiusGroupSearch", RadiusGroupSearch);
  r.State("ClosestBallList", ClosestBallList);
  r.State("BallGroupAverageDistance", BallGroupAverageDistance);
}

void Miniballs::Describe(ClassBuilder& t) {
  t.Method("Settle", &Miniballs::Settle)
      .Summary("A small ball of a multi-ball level: settles when thrown up, nudged into a near hole when hit.");
}
