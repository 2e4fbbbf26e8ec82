/*
 * Warns about levels where a full pull would put the ball inside something solid or out of sight.
 * For each ball with a hook it takes a circle around the hook, measures the distance from the hook
 * to the solid colliders of the scene's objects, and reports each object nearer than the circle's
 * radius. The same circle is then compared with the main camera's view. The scene is only read;
 * the findings are appended to the caller's list.
 */
#include "game/ball/CatapultPullCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/ball/Ball.h"
#include "game/ball/MainPlayer.h"

HOLESHOT_CONTENT_RULE(&CatapultPullCheck::Run);

namespace {
constexpr float kLongestPull = 2.f;  // the largest maxDragDistance any level can have
constexpr float kViewAspect = 540.f / 960.f;

std::string Number(float v) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << v;
  return out.str();
}

// Disabled colliders, triggers and effector fields do not block the ball, so they are not
// measured.
bool Solid(const Collider2D& c) { return c.enabled() && !c.isTrigger && !c.usedByEffector; }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  // The clamp keeps the nearest point between the two ends. A segment of zero length uses t = 0,
  // which avoids dividing by zero and gives the distance to a.
  float t = ab.sqrMagnitude() > 0.f ? std::clamp(Vec2::Dot(p - a, ab) / ab.sqrMagnitude(), 0.f, 1.f) : 0.f;
  return Vec2::Distance(p, a + ab * t);
}

/// A box of the given size around the collider's offset, as its object places it in the world.
float DistanceToBox(const Transform& t, Vec2 offset, Vec2 size, Vec2 p) {
  Vec2 h = size * 0.5f;
  // The corners go round the box in order, so each neighbouring pair is an edge. Transforming them
  // one by one takes in the object's rotation and scale.
  std::array<Vec2, 4> c = {t.TransformPoint(offset + Vec2{-h.x, -h.y}), t.TransformPoint(offset + Vec2{h.x, -h.y}),
                           t.TransformPoint(offset + Vec2{h.x, h.y}), t.TransformPoint(offset + Vec2{-h.x, h.y})};
  bool inside = true;
  float nearest = 1e30f;
  float winding = 0.f;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = c[i], b = c[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // The first non-zero cross product fixes the expected side, because a mirrored scale reverses
    // the order of the corners. A later one of opposite sign means outside: for a 2 by 2 box at
    // the origin and the point (3, 0), the first two are 2 and -4, and the nearest edge is 2 away.
    if (winding == 0.f) winding = cross;
    if (cross * winding < 0.f) inside = false;
    nearest = std::min(nearest, DistanceToSegment(p, a, b));
  }
  return inside ? 0.f : nearest;
}

// A circle under uneven scale is treated as a circle of the larger axis; the absolute values
// handle mirroring, so a scale of (-2, 1) gives 2.
float LargerScale(const Transform& t) {
  Vec3 s = t.lossyScale();
  return std::max(std::abs(s.x), std::abs(s.y));
}

// The object itself counts as part of its own tree.
bool InTree(const GameObject& object, const GameObject* root) {
  for (const GameObject* g = &object; g; g = g->parent())
    if (g == root) return true;
  return false;
}

/// Objects the pull may pass through: the ball, its catapult and the start clips the catapult
/// switches off while the ball is pulled.
std::vector<const GameObject*> PassedThrough(const Ball& ball, const std::vector<MainPlayer*>& catapults) {
  std::vector<const GameObject*> out{&ball.gameObject()};
  for (MainPlayer* catapult : catapults) {
    // Every catapult of the scene is passed through, not just the one holding this ball.
    out.push_back(&catapult->gameObject());
    for (const Ref<GameObject>& clip : catapult->StartClipBound)
      if (clip) out.push_back(clip.get());
  }
  return out;
}

void CheckView(const Scene& scene, const std::string& file, const std::string& catapult, Vec2 hook, float reach,
               std::vector<std::string>& warnings) {
  const Camera* camera = ContentRules::MainCamera(scene);
  // A scene without a main camera gets no view warning.
  if (!camera) return;
  Vec2 centre = camera->transform().position();
  float halfHeight = camera->orthographicSize;
  // The orthographic size is half the view's height. With size 5 the half width is 2.81, so a hook
  // 0.6 to the side of the centre with a reach of 2.25 ends at 2.85 and is reported.
  float halfWidth = halfHeight * kViewAspect;
  bool inside = hook.x - reach >= centre.x - halfWidth && hook.x + reach <= centre.x + halfWidth &&
                hook.y - reach >= centre.y - halfHeight && hook.y + reach <= centre.y + halfHeight;
  if (!inside)
    warnings.push_back(file + ": catapult " + catapult + ": the pull circle (radius " + Number(reach) +
                       " around the hook at " + Number(hook.x) + ", " + Number(hook.y) +
                       ") leaves the camera's view: the player cannot see the ball at a full pull");
}
}  // namespace

float CatapultPullCheck::DistanceToSolid(const GameObject& object, Vec2 point) {
  // Negative stands for "nothing solid found yet"; the first distance taken replaces it, and later
  // ones can only lower it.
  float nearest = -1.f;
  auto take = [&](float d) { nearest = nearest < 0.f ? d : std::min(nearest, d); };
  const Transform& t = object.transform();
  for (auto* box : object.GetComponents<BoxCollider2D>())
    if (Solid(*box)) take(DistanceToBox(t, box->offset, box->size, point));
  // A capsule is measured as its full box, so near its rounded ends the distance comes out too
  // short rather than too long.
  for (auto* capsule : object.GetComponents<CapsuleCollider2D>())
    if (Solid(*capsule)) take(DistanceToBox(t, capsule->offset, capsule->size, point));
  for (auto* circle : object.GetComponents<CircleCollider2D>())
    if (Solid(*circle))
      take(std::max(0.f, Vec2::Distance(point, t.TransformPoint(circle->offset)) - circle->radius * LargerScale(t)));
  return nearest;
}

void CatapultPullCheck::Run(const ContentRules::Subject& subject, std::vector<std::string>& warnings) {
  std::vector<MainPlayer*> catapults = ContentRules::AllOf<MainPlayer>(subject.scene);
  for (Ball* ball : ContentRules::AllOf<Ball>(subject.scene)) {
    if (!ball->hook) continue;
    const GameObject& hookObject = ball->hook->gameObject();
    Vec2 hook = hookObject.transform().position();
    // Stays 0 for a ball without a circle collider, which leaves the bare pull length as the
    // reach.
    float ballRadius = 0.f;
    if (auto* circle = ball->GetComponent<CircleCollider2D>())
      ballRadius = circle->radius * LargerScale(ball->gameObject().transform());
    const float reach = kLongestPull + ballRadius;
    // The warning names the catapult whose tree contains the hook, or the hook object itself when
    // there is none.
    const GameObject* catapultObject = &hookObject;
    for (MainPlayer* c : catapults)
      if (InTree(hookObject, &c->gameObject())) catapultObject = &c->gameObject();
    const std::string catapult = ContentRules::Named(*catapultObject);
    std::vector<const GameObject*> passed = PassedThrough(*ball, catapults);
    for (const auto& root : subject.scene.roots())
      root->VisitTree([&](GameObject& g) {
        if (!g.activeSelf()) return false;
        // Compared by address, so the list has to hold objects of this same scene.
        if (std::any_of(passed.begin(), passed.end(), [&](const GameObject* p) { return p == &g; })) return false;
        float d = DistanceToSolid(g, hook);
        // A negative distance means no solid collider. Zero, with the hook already inside the
        // shape, is reported too, while a shape exactly at the reach is not.
        if (d >= 0.f && d < reach)
          warnings.push_back(subject.file + ": catapult " + catapult + ": the pull circle (radius " + Number(reach) +
                             " around the hook at " + Number(hook.x) + ", " + Number(hook.y) + ") meets " +
                             ContentRules::Named(g) + ", " + Number(d) +
                             " from the hook: a full pull puts the ball inside it");
        return true;
      });
    CheckView(subject.scene, subject.file, catapult, hook, reach, warnings);
  }
}
