/*
 * Checks how effectors move bodies by stepping a small physics world and reading back positions
 * and velocities. Area() builds a bodiless trigger circle marked for effector use, and the tests
 * hang a point or area effector on such a zone and place a ball in or near it. Gravity is switched
 * off on the balls, so a change of speed comes from the effector. The parameterised suites feed
 * one test body with force modes or angles, and the plain tests cover pushing, disabling and zones
 * that must not act.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsWorldFixture.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/PointEffector2D.h"

namespace {

class EffectorsTest : public PhysicsWorldFixture {
 protected:
  static GameObject* Area(Vec2 at, float radius) {
    GameObject* g = Make("area", at);
    auto* c = g->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = true;
    c->usedByEffector = true;
    return g;
  }
};

struct EffectorPullCase {
  const char* name;
  EffectorForceMode2D mode;
  float magnitude;
};

class PointEffectorPull : public EffectorsTest, public ::testing::WithParamInterface<EffectorPullCase> {};

TEST_P(PointEffectorPull, DrawsABodyIntoItsCentre) {
  const EffectorPullCase c = GetParam();
  GameObject* area = Area({1.f, 2.f}, 3.f);
  auto* effector = area->AddComponent<PointEffector2D>();
  effector->forceMagnitude = c.magnitude;
  effector->forceMode = c.mode;
  // Drag takes energy out of the swing. Without it a ball released from rest could climb back to
  // about its starting distance, and the last check would have no margin.
  effector->drag = 3.f;
  // The ball starts sqrt(2² + 0.5²) = 2.06 from the centre, well inside the radius of 3, so the
  // zone acts on it from the start.
  Rigidbody2D* ball = Ball("ball", {3.f, 2.5f}, 0.1f);
  ball->gravityScale = 0.f;
  const float start = Vec2::Distance(ball->position(), {1.f, 2.f});
  Steps(5);
  EXPECT_LT(Vec2::Distance(ball->position(), {1.f, 2.f}), start) << "pulled inwards";
  // The inverse modes pull hardest near the centre, so the body swings through it.
  float nearest = start;
  // The smallest distance over 300 steps is kept because the ball may pass the centre between two
  // turning points, so its final position alone would not show that it got there.
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    nearest = std::min(nearest, Vec2::Distance(ball->position(), {1.f, 2.f}));
  }
  EXPECT_LT(nearest, 0.1f) << "reaches the centre";
  EXPECT_LT(Vec2::Distance(ball->position(), {1.f, 2.f}), start) << "and stays drawn in";
}

// Negative magnitudes pull and positive ones push. The last argument turns each case's name into
// the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PointEffectorPull,
                         ::testing::Values(EffectorPullCase{"Constant", EffectorForceMode2D::Constant, -2.f},
                                           EffectorPullCase{"InverseLinear", EffectorForceMode2D::InverseLinear, -2.f},
                                           EffectorPullCase{"InverseSquared", EffectorForceMode2D::InverseSquared,
                                                            -4.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectorsTest, PositiveMagnitudePushesOutAndDisabledEffectorDoesNothing) {
  GameObject* area = Area({0.f, 0.f}, 3.f);
  auto* effector = area->AddComponent<PointEffector2D>();
  effector->forceMagnitude = 5.f;
  Rigidbody2D* ball = Ball("ball", {1.f, 0.f}, 0.1f);
  ball->gravityScale = 0.f;
  Steps(3);
  EXPECT_GT(ball->velocity().x, 0.f);
  effector->SetEnabled(false);
  // The speed is sampled after disabling. With no gravity and no effector force the ball should
  // coast, so three more steps must leave it unchanged.
  Vec2 v = ball->velocity();
  Steps(3);
  EXPECT_NEAR(ball->velocity().x, v.x, 1e-5f);
}

TEST_F(EffectorsTest, EffectorIgnoresBodiesOutsideAndNonEffectorColliders) {
  GameObject* area = Area({0.f, 0.f}, 1.f);
  area->AddComponent<PointEffector2D>()->forceMagnitude = -5.f;
  // The zone reaches x = 1 and the ball's near edge is at 2.9, so the two never overlap.
  Rigidbody2D* outside = Ball("outside", {3.f, 0.f}, 0.1f);
  outside->gravityScale = 0.f;
  GameObject* plain = Make("plain", {0.f, 5.f});
  // This circle is a trigger like the one from Area(), but usedByEffector is left unset. That flag
  // is the difference under test, as the ball lies only 0.2 from the centre.
  plain->AddComponent<CircleCollider2D>()->isTrigger = true;
  plain->AddComponent<PointEffector2D>()->forceMagnitude = -5.f;
  Rigidbody2D* inPlain = Ball("inPlain", {0.2f, 5.f}, 0.1f);
  inPlain->gravityScale = 0.f;
  Steps(10);
  // Exact comparison with zero is intended: a body at rest that no force touched has no rounding
  // error to allow for.
  EXPECT_EQ(outside->velocity(), Vec2{});
  EXPECT_EQ(inPlain->velocity(), Vec2{}) << "the effector works only through colliders marked usedByEffector";
}

// Angles are in degrees. expectedDegrees is the direction in the world after the object's rotation
// has been added or left out.
struct EffectorPushCase {
  float forceAngle;
  float objectRotation;
  bool useGlobalAngle;
  float expectedDegrees;
};

class AreaEffectorPush : public EffectorsTest, public ::testing::WithParamInterface<EffectorPushCase> {};

TEST_P(AreaEffectorPush, AlongItsAngle) {
  const EffectorPushCase c = GetParam();
  GameObject* area = Area({0.f, 0.f}, 5.f);
  area->transform().localEulerAngles.z = c.objectRotation;
  auto* effector = area->AddComponent<AreaEffector2D>();
  effector->forceAngle = c.forceAngle;
  effector->useGlobalAngle = c.useGlobalAngle;
  effector->forceMagnitude = 4.f;
  // The ball starts at the centre of a zone of radius 5 and moves only a few hundredths of a unit
  // during the test, so it stays under the force throughout.
  Rigidbody2D* ball = Ball("ball", {0.f, 0.f}, 0.1f);
  ball->gravityScale = 0.f;
  ball->mass = 2.f;
  Steps(11);  // the first step finds the overlap, ten more push
  Vec2 v = ball->velocity();
  float degrees = std::atan2(v.y, v.x) * 180.f / 3.14159265f;
  // remainder() folds the difference into -180 to 180, so directions either side of the wrap still
  // compare as close: a difference of 359.8 becomes -0.2.
  EXPECT_NEAR(std::remainder(degrees - c.expectedDegrees, 360.f), 0.f, 0.5f);
  // With 0.02 s steps this is 4 / 2 * 10 * 0.02 = 0.4. One step adds 0.04, so the tolerance of
  // 0.05 also admits a push that begins one step earlier or later.
  EXPECT_NEAR(v.magnitude(), 4.f / 2.f * 10 * Time::fixedDeltaTime, 0.05f) << "force over mass for ten steps";
}

// The third and fourth cases differ only in useGlobalAngle: a local 45 on an object turned by 90
// pushes along 135, while a global 45 ignores the rotation.
INSTANTIATE_TEST_SUITE_P(Cases, AreaEffectorPush,
                         ::testing::Values(EffectorPushCase{0.f, 0.f, false, 0.f},
                                           EffectorPushCase{90.f, 0.f, false, 90.f},
                                           EffectorPushCase{45.f, 90.f, false, 135.f},
                                           EffectorPushCase{45.f, 90.f, true, 45.f},
                                           EffectorPushCase{-90.f, 30.f, true, -90.f}));

}  // namespace
