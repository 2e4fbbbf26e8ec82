/*
 * Exercises the static query and filter functions of Physics2D: raycasts, overlap tests, collider
 * bounds, ignored pairs and layers, and layer names. Most tests place walls and balls at round
 * coordinates and compare hits with distances worked out by hand, often without stepping, so
 * queries must see colliders as soon as they are created. The later tests step the world and judge
 * by where a ball comes to rest or by the callbacks logged by the fixture's probes. The query
 * flags are global, and the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsWorldFixture.h"
#include "engine/physics/LayerMask.h"

namespace {

class Physics2DTest : public PhysicsWorldFixture {};

TEST_F(Physics2DTest, RaycastAllListsEveryHitNearestFirst) {
  // The walls are made out of order, so a list in creation order would fail. Each is 1 wide, which
  // puts the near faces at 1.5, 3.5 and 5.5. The one named "beside" covers y from 4.5 to 5.5 and
  // the ray along y = 0 misses it.
  Wall("far", {6.f, 0.f}, {1.f, 4.f});
  Wall("near", {2.f, 0.f}, {1.f, 4.f});
  Wall("middle", {4.f, 0.f}, {1.f, 4.f});
  Wall("beside", {4.f, 5.f}, {1.f, 1.f});
  auto hits = Physics2D::RaycastAll({0.f, 0.f}, {1.f, 0.f}, 10.f);
  ASSERT_EQ(hits.size(), 3u);
  const char* names[] = {"near", "middle", "far"};
  const float distances[] = {1.5f, 3.5f, 5.5f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hits[i].collider()->gameObject().name(), names[i]);
    EXPECT_NEAR(hits[i].distance, distances[i], 1e-4f);
    // The fraction is relative to the cast length of 10, so the first hit gives 1.5 / 10 = 0.15.
    EXPECT_NEAR(hits[i].fraction, distances[i] / 10.f, 1e-4f);
    EXPECT_NEAR(hits[i].point.x, distances[i], 1e-4f);
    // A ray has no thickness, so the centre of the cast shape at impact is the point of impact
    // itself.
    EXPECT_EQ(hits[i].centroid, hits[i].point);
    EXPECT_NEAR(hits[i].normal.x, -1.f, 1e-4f);
  }
  RaycastHit2D first = Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f});
  ASSERT_TRUE(first);
  EXPECT_EQ(first.collider()->gameObject().name(), "near");
  // The nearest face is at 1.5, beyond a cast of length 1.
  EXPECT_FALSE(Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}, 1.f)) << "nothing within the distance";
}

// The nearest hit that is no trigger, no effector collider and not the caster, as game code asks.
RaycastHit2D NearestSolid(Rigidbody2D& caster, Vec2 direction, int mask = Physics2D::DefaultRaycastLayers) {
  // Relies on RaycastAll returning hits nearest first, so the first one to pass the filter is the
  // answer. The false argument leaves triggers out of the query. A wall without a body passes the
  // caster test, as its rigidbody differs from the caster.
  for (const RaycastHit2D& h : Physics2D::RaycastAll(caster.position(), direction, 1000.f, mask, false))
    if (!h.collider()->usedByEffector && h.rigidbody() != &caster) return h;
  // An empty hit converts to false, which is how callers learn that nothing was found.
  return {};
}

// prepare() alters the nearer wall so that the ray has to pass it. A plain function pointer is
// enough because the lambdas capture nothing.
struct SkipCase {
  const char* name;
  void (*prepare)(BoxCollider2D& inTheWay);
};

class RaycastSkips : public Physics2DTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(RaycastSkips, ToTheWallBehind) {
  // The ray starts inside this ball, and the fixture lets queries report colliders they start in,
  // so without the caster check the ball itself would be the first hit.
  Rigidbody2D* caster = Ball("caster", {0.f, 0.f}, 0.5f);
  BoxCollider2D* inTheWay = Wall("inTheWay", {2.f, 0.f}, {1.f, 4.f});
  Wall("wall", {5.f, 0.f}, {1.f, 4.f});
  GetParam().prepare(*inTheWay);
  RaycastHit2D hit = NearestSolid(*caster, {1.f, 0.f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider()->gameObject().name(), "wall");
  // The wall behind is centred on 5 and 1 wide, so its face is at 4.5. The altered wall would have
  // given 1.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // The same rule as a test of the nearest cast, which stops at the first hit it accepts.
  RaycastHit2D tested = Physics2D::Raycast(
      caster->position(), {1.f, 0.f}, 1000.f, Physics2D::DefaultRaycastLayers, false,
      [caster](const Collider2D& c) { return !c.usedByEffector && c.attachedRigidbody() != caster; });
  ASSERT_TRUE(tested);
  EXPECT_EQ(tested.collider(), hit.collider());
  // Compared exactly, not within a tolerance: filtering during the cast and filtering the full
  // list must give the same hit on the same collider.
  EXPECT_EQ(tested.distance, hit.distance);
  EXPECT_EQ(tested.point, hit.point);
  EXPECT_EQ(tested.normal, hit.normal);
}

// The cases leave the query by different routes: the trigger argument, the caller's own filter,
// the default layer mask, and removal of the collider by disabling it or its object.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastSkips,
    ::testing::Values(SkipCase{"Trigger", [](BoxCollider2D& b) { b.isTrigger = true; }},
                      SkipCase{"EffectorCollider", [](BoxCollider2D& b) { b.usedByEffector = true; }},
                      SkipCase{"IgnoreRaycastLayer", [](BoxCollider2D& b) { b.gameObject().layer = 2; }},
                      SkipCase{"Disabled", [](BoxCollider2D& b) { b.SetEnabled(false); }},
                      SkipCase{"Inactive", [](BoxCollider2D& b) { b.gameObject().SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, LayerMaskSelectsTheLayersHit) {
  BoxCollider2D* props = Wall("props", {2.f, 0.f}, {1.f, 4.f});
  props->gameObject().layer = 8;
  Wall("wall", {5.f, 0.f}, {1.f, 4.f});
  // Masks hold one bit per layer. 1 << 8 selects layer 8 alone and its complement selects the
  // other layers, so the same ray finds either the near wall or the one behind it.
  EXPECT_EQ(Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}, 10.f, ~(1 << 8)).collider()->gameObject().name(), "wall");
  EXPECT_EQ(Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}, 10.f, 1 << 8).collider()->gameObject().name(), "props");
}

TEST_F(Physics2DTest, RayStartingInsideAColliderReportsItOnlyWhenAsked) {
  Rigidbody2D* caster = Ball("caster", {0.f, 0.f}, 0.5f);
  Wall("wall", {3.f, 0.f}, {1.f, 4.f});
  Physics2D::queriesStartInColliders = true;
  RaycastHit2D inside = Physics2D::Raycast(caster->position(), {1.f, 0.f});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside.collider()->attachedRigidbody(), caster);
  EXPECT_EQ(inside.distance, 0.f);
  // A ray that starts inside has no surface to take a normal from, so the expected value is the
  // reverse of the ray's direction, at distance 0.
  EXPECT_EQ(inside.normal, (Vec2{-1.f, 0.f}));
  // Accepts whatever it is given. Its purpose is to send the cast through the overload that takes
  // a test, which must treat a start inside a collider as the plain overload does.
  auto any = [](const Collider2D&) { return true; };
  RaycastHit2D tested = Physics2D::Raycast(caster->position(), {1.f, 0.f}, 1000.f, Physics2D::AllLayers, true, any);
  EXPECT_EQ(tested.collider(), inside.collider()) << "a tested cast starts inside as well";
  EXPECT_EQ(tested.distance, 0.f);
  // With the flag off, the ball around the starting point is passed over and both overloads must
  // reach the wall.
  Physics2D::queriesStartInColliders = false;
  EXPECT_EQ(Physics2D::Raycast(caster->position(), {1.f, 0.f}).collider()->gameObject().name(), "wall");
  EXPECT_EQ(Physics2D::Raycast(caster->position(), {1.f, 0.f}, 1000.f, Physics2D::AllLayers, true, any)
                .collider()
                ->gameObject()
                .name(),
            "wall");
}

TEST_F(Physics2DTest, OverlapQueriesFindWhatLiesThere) {
  Wall("box", {0.f, 0.f}, {2.f, 2.f});
  Ball("ball", {5.f, 0.f}, 1.f, RigidbodyType2D::Static);
  BoxCollider2D* zone = Wall("zone", {0.f, 5.f}, {2.f, 2.f}, true);
  Collider2D* box = Physics2D::OverlapPoint({0.5f, 0.5f});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->gameObject().name(), "box");
  EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0.5f}), nullptr);
  // The box ends at x = 1 and the ball begins at x = 4. This circle reaches back to 0.9 and
  // touches the box, while the next one covers 1.9 to 3.1 and falls in the gap.
  EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0.f}, 0.6f), box);
  EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 0.f}, 0.6f), nullptr);
  // With a radius of 1.6 the circle covers 0.9 to 4.1 and touches both shapes. It reaches only y =
  // 1.6, short of the zone that begins at y = 4.
  EXPECT_EQ(Physics2D::OverlapCircleAll({2.5f, 0.f}, 1.6f).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 3.f}, 0.2f), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.f, 5.f}), zone);
  // The same point finds the zone before this change and nothing after it, so the flag alone
  // decides whether triggers count.
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::OverlapPoint({0.f, 5.f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, 1 << 8), nullptr) << "masked out";
}

TEST_F(Physics2DTest, ColliderBoundsFollowOffsetScaleAndRotation) {
  BoxCollider2D* box = Wall("box", {1.f, 1.f}, {2.f, 1.f});
  // The offset is scaled and rotated with the object: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2), and added to the position (1, 1) gives the centre (1, 3).
  box->offset = {1.f, 0.f};
  box->transform().localScale = {2.f, 2.f, 1.f};
  box->transform().localEulerAngles.z = 90.f;
  Steps(1);
  Bounds b = box->bounds();
  EXPECT_NEAR(b.center.x, 1.f, 1e-4f);
  EXPECT_NEAR(b.center.y, 3.f, 1e-4f);
  // The box measures 2 by 1, doubles to 4 by 2, and the quarter turn swaps its sides to 2 by 4.
  EXPECT_NEAR(b.size().x, 2.f, 1e-4f);
  EXPECT_NEAR(b.size().y, 4.f, 1e-4f);
}

// --- what collides with what ---

struct PassCase {
  const char* name;
  void (*prepare)(Rigidbody2D& ball, BoxCollider2D& ground);
  bool fallsThrough;
};

class GroundPassing : public Physics2DTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(GroundPassing, BallRestsOrFallsThrough) {
  // The ground's top is at 0.25 and the ball's radius is 0.25, so a ball that lands rests at y =
  // 0.5. One that passes has 60 steps, or 1.2 s, to drop below -1.
  Rigidbody2D* ball = Ball("ball", {0.f, 1.f}, 0.25f);
  BoxCollider2D* ground = Wall("ground", {0.f, 0.f}, {4.f, 0.5f});
  GetParam().prepare(*ball, *ground);
  Steps(60);
  if (GetParam().fallsThrough)
    EXPECT_LT(ball->position().y, -1.f);
  else
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundPassing,
                         ::testing::Values(PassCase{"Colliding", [](Rigidbody2D&, BoxCollider2D&) {}, false},
                                           PassCase{"IgnoredPair",
                                                    [](Rigidbody2D& b, BoxCollider2D& g) {
                                                      Physics2D::IgnoreCollision(b.GetComponent<Collider2D>(), &g);
                                                    },
                                                    true},
                                           PassCase{"IgnoredThenRestored",
                                                    [](Rigidbody2D& b, BoxCollider2D& g) {
                                                      Physics2D::IgnoreCollision(b.GetComponent<Collider2D>(), &g);
                                                      // Passing false as the third argument lifts the
                                                      // ignore again, so this pair must collide as if it
                                                      // had never been set.
                                                      Physics2D::IgnoreCollision(b.GetComponent<Collider2D>(), &g,
                                                                                 false);
                                                    },
                                                    false},
                                           PassCase{"IgnoredLayers",
                                                    [](Rigidbody2D& b, BoxCollider2D& g) {
                                                      b.gameObject().layer = 9;
                                                      g.gameObject().layer = 11;
                                                      // The layers are given in the opposite order to the
                                                      // ball and ground, so the case also shows that the
                                                      // rule works both ways round.
                                                      Physics2D::IgnoreLayerCollision(11, 9);
                                                    },
                                                    true},
                                           PassCase{"OtherLayersStillCollide",
                                                    [](Rigidbody2D& b, BoxCollider2D& g) {
                                                      b.gameObject().layer = 9;
                                                      g.gameObject().layer = 12;
                                                      // Layers 9 and 11 are kept apart, but the ground is
                                                      // on 12, so ignoring one pair must not affect
                                                      // another that shares a layer with it.
                                                      Physics2D::IgnoreLayerCollision(11, 9);
                                                    },
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, NotSimulatedBodyStandsStill) {
  Rigidbody2D* ball = Ball("ball", {0.f, 3.f}, 0.25f);
  ball->simulated = false;
  Steps(20);
  // Exact equality holds because a body left out of the simulation is never moved, not even by
  // rounding.
  EXPECT_EQ(ball->position().y, 3.f);
  EXPECT_EQ(Physics2D::OverlapPoint({0.f, 3.f}), nullptr) << "its colliders are out of the world";
}

TEST_F(Physics2DTest, IgnoringATouchingPairEndsItsContact) {
  Rigidbody2D* ball = Ball("ball", {0.f, 0.6f}, 0.25f);
  BoxCollider2D* ground = Wall("ground", {0.f, 0.f}, {4.f, 0.5f});
  Steps(20);
  // The ball drops only from 0.6 to its resting height of 0.5, so it lands well within 20 steps.
  // This is an ASSERT because the exit checks mean nothing unless contact began.
  ASSERT_EQ(std::count(CallLog().begin(), CallLog().end(), "ball:CollisionEnter:ground"), 1);
  Physics2D::IgnoreCollision(ball->GetComponent<Collider2D>(), ground);
  // Asks with the colliders swapped, since ignoring a pair has no direction.
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(ground, ball->GetComponent<Collider2D>()));
  Steps(2);
  // Both objects must hear of the end of contact, once each, although they have not moved apart.
  EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "ground:CollisionExit:ball"), 1);
  EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "ball:CollisionExit:ground"), 1);
}

TEST_F(Physics2DTest, LayerMaskNamesComeFromTheSettings) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("physics_test_layer"), 20);
  // A name that matches no layer adds no bit, so the mask holds just bits 0 and 20.
  EXPECT_EQ(LayerMask::GetMask({"Default", "physics_test_layer", "nothing"}), 1 | (1 << 20));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(20, 21)) << "the fixture settings keep these apart";
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(21, 20));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 20));
}

}  // namespace
