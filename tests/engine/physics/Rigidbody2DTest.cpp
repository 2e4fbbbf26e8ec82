/*
 * Runs single bodies in a Box2D world through fixed steps and compares the result with numbers
 * worked out by hand. The usual order is to build a ball, write its fields or call its setters,
 * let Steps or Frames advance the world, then read the body and its transform. Written fields such
 * as mass and bodyType count from the next step, while setters, impulses and reflected values are
 * read back at once. The arithmetic relies on a step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsWorldFixture.h"
#include "engine/core/Reflector.h"

namespace {

class Rigidbody2DTest : public PhysicsWorldFixture {};

// One row of the drag table. A drag of zero picks its own formula in ClosedForm, and a negative
// gravityScale makes the ball rise.
struct DragCase {
  float drag;
  float gravityScale;
  float startSpeed;
  int steps;
};

// Box2D's step: v += dt * g'; v *= 1 / (1 + dt * d); y += dt * v. Summed in closed form.
void ClosedForm(const DragCase& c, float dt, float& v, float& y) {
  const double g = -9.81 * c.gravityScale;
  const int n = c.steps;
  // Without drag the general formula would divide by zero, both in g / drag and in 1 - a. The
  // speed after step k is v0 + k * dt * g, and 1 + 2 + ... + n gives n(n + 1) / 2. The row {0, 1,
  // 0, 50} ends at v = -9.81 and y = -5.003, not at the -4.905 of continuous motion.
  if (c.drag == 0.f) {
    v = static_cast<float>(c.startSpeed + n * dt * g);
    y = static_cast<float>(dt * (n * c.startSpeed + dt * g * n * (n + 1) / 2.0));
    return;
  }
  const double a = 1.0 / (1.0 + dt * c.drag);
  // The speed a step leaves unchanged: v = a * (v + dt * g) solves to g / drag. With drag 2 and
  // full gravity that is -4.905. Each step multiplies the distance from it by a, hence the power
  // of n below.
  const double terminal = g / c.drag;
  const double an = std::pow(a, n);
  v = static_cast<float>(terminal + (c.startSpeed - terminal) * an);
  // The positions add up the speeds after steps 1 to n, so the series a + a² + ... + aⁿ starts at
  // a and not at 1: Box2D moves a body with the speed it has just updated.
  y = static_cast<float>(dt * (n * terminal + (c.startSpeed - terminal) * a * (1.0 - an) / (1.0 - a)));
}

class DragAndGravity : public Rigidbody2DTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragAndGravity, FollowTheClosedFormStepByStep) {
  const DragCase c = GetParam();
  Rigidbody2D* rb = Ball("ball", {0.f, 0.f}, 0.1f);
  rb->drag = c.drag;
  rb->gravityScale = c.gravityScale;
  rb->angularDrag = 0.f;
  rb->SetVelocity({0.f, c.startSpeed});
  Steps(c.steps);
  float v = 0.f, y = 0.f;
  ClosedForm(c, Time::fixedDeltaTime, v, y);
  // The tolerance grows with the value, because the engine adds up rounded floats over as many as
  // 100 steps while the closed form rounds once.
  EXPECT_NEAR(rb->velocity().y, v, 1e-3f + std::fabs(v) * 1e-4f);
  EXPECT_NEAR(rb->position().y, y, 1e-3f + std::fabs(y) * 1e-4f);
  EXPECT_NEAR(rb->transform().position().y, y, 1e-3f + std::fabs(y) * 1e-4f) << "the transform follows the body";
}

INSTANTIATE_TEST_SUITE_P(Cases, DragAndGravity,
                         ::testing::Values(DragCase{0.f, 1.f, 0.f, 50}, DragCase{0.f, 0.f, 3.f, 40},
                                           DragCase{0.5f, 1.f, 0.f, 100}, DragCase{2.f, 1.f, 5.f, 60},
                                           DragCase{1.f, 0.f, 4.f, 30}, DragCase{0.08f, -0.5f, 0.f, 75}));

struct PushCase {
  float mass;
  float push;
};

class ImpulseVersusForce : public Rigidbody2DTest, public ::testing::WithParamInterface<PushCase> {};

// Both balls get the same push, 5 units apart so that they do not touch. For mass 0.25 and push 1
// the impulse gives 1 / 0.25 = 4 at once, and the force gives 4 * 0.02 = 0.08 after one step.
TEST_P(ImpulseVersusForce, ImpulseActsAtOnceForceOverOneStep) {
  const PushCase c = GetParam();
  Rigidbody2D* kicked = Ball("kicked", {0.f, 0.f});
  Rigidbody2D* pushed = Ball("pushed", {5.f, 0.f});
  for (Rigidbody2D* rb : {kicked, pushed}) {
    rb->gravityScale = 0.f;
    rb->mass = c.mass;
  }
  Steps(1);  // the explicit mass is on the bodies from here
  kicked->AddForce({c.push, 0.f}, ForceMode2D::Impulse);
  pushed->AddForce({c.push, 0.f}, ForceMode2D::Force);
  EXPECT_NEAR(kicked->velocity().x, c.push / c.mass, 1e-4f) << "an impulse changes the velocity at once";
  EXPECT_NEAR(pushed->velocity().x, 0.f, 1e-6f) << "a force waits for the step";
  Steps(1);
  EXPECT_NEAR(pushed->velocity().x, c.push / c.mass * Time::fixedDeltaTime, 1e-4f);
  // No force is added before this step. One that was kept would double the speed, to 0.16 in the
  // example above.
  Steps(1);
  EXPECT_NEAR(pushed->velocity().x, c.push / c.mass * Time::fixedDeltaTime, 1e-4f) << "forces last one step";
}

INSTANTIATE_TEST_SUITE_P(Cases, ImpulseVersusForce,
                         ::testing::Values(PushCase{1.f, 2.f}, PushCase{0.25f, 1.f}, PushCase{4.f, 10.f}));

// The radii differ twentyfold, so a mass taken from the area could not give both balls the same
// speed: 6 / 3 = 2 for each.
TEST_F(Rigidbody2DTest, ExplicitMassHoldsWhateverTheShapesAndChangesAtTheNextStep) {
  Rigidbody2D* small = Ball("small", {0.f, 0.f}, 0.1f);
  Rigidbody2D* large = Ball("large", {10.f, 0.f}, 2.f);
  for (Rigidbody2D* rb : {small, large}) {
    rb->gravityScale = 0.f;
    rb->mass = 3.f;
  }
  Steps(1);
  for (Rigidbody2D* rb : {small, large}) rb->AddForce({6.f, 0.f}, ForceMode2D::Impulse);
  EXPECT_NEAR(small->velocity().x, 2.f, 1e-4f);
  EXPECT_NEAR(large->velocity().x, 2.f, 1e-4f);
  large->mass = 6.f;
  // Clears the 2 left by the first impulse, so that the next one alone is measured: 6 / 6 = 1.
  // Without it the sum would be 3.
  large->SetVelocity({});
  Steps(1);
  large->AddForce({6.f, 0.f}, ForceMode2D::Impulse);
  EXPECT_NEAR(large->velocity().x, 1.f, 1e-4f);
}

TEST_F(Rigidbody2DTest, TimeScaleZeroStopsTheWorld) {
  Rigidbody2D* rb = Ball("ball", {0.f, 3.f});
  rb->SetVelocity({2.f, 0.f});
  Steps(5);
  Vec2 before = rb->position();
  Time::timeScale = 0.f;
  Steps(30);
  EXPECT_EQ(rb->position(), before);
  // The last step shows that the ball stood still because of the time scale and had not simply
  // come to rest.
  Time::timeScale = 1.f;
  Steps(1);
  EXPECT_NE(rb->position(), before);
}

TEST_F(Rigidbody2DTest, InterpolatedBodyIsDrawnBetweenItsLastTwoSteps) {
  Rigidbody2D* rb = Ball("ball", {0.f, 0.f});
  rb->gravityScale = 0.f;
  rb->drag = 0.f;
  rb->interpolation = RigidbodyInterpolation2D::Interpolate;
  rb->SetVelocity({1.f, 0.f});
  // 60 frames a second over 50 steps a second: the drawn position advances every frame, never
  // ahead of the body, and lags it by less than one step.
  float lastDrawn = -1.f;
  // A frame takes 0.0167 s and a step 0.02 s, so some frames run no step and the drawn position
  // has to advance by itself. At speed 1 a step covers 0.02 units, which is the limit on the lag.
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1, 1.f / 60.f);
    float drawn = rb->transform().position().x;
    float truth = rb->position().x;
    EXPECT_GT(drawn, lastDrawn) << "frame " << frame;
    EXPECT_LE(drawn, truth + 1e-5f) << "frame " << frame;
    EXPECT_LT(truth - drawn, 0.02f + 1e-4f) << "frame " << frame;
    lastDrawn = drawn;
  }
}

// Every level is a scene load; the steps must stay aligned with the frame clock across them, or
// the drawn pose drifts a step behind each time until it is the raw physics pose.
TEST_F(Rigidbody2DTest, InterpolationStaysBetweenTheLastTwoStepsAcrossSceneLoads) {
  Rigidbody2D* rb = nullptr;
  for (int load = 0; load < 5; ++load) {
    Frames(7, 1.f / 60.f);  // leaves part of a step in the accumulator
    // Has to be fatal: after a failed load there would be no scene to measure in. The ball is made
    // anew after each load, and the one from the last load is measured.
    ASSERT_TRUE(engine->LoadNow(std::string("basic"), LoadSceneMode::Single));
    rb = Ball("ball", {0.f, 0.f});
    rb->gravityScale = 0.f;
    rb->drag = 0.f;
    rb->interpolation = RigidbodyInterpolation2D::Interpolate;
    rb->SetVelocity({1.f, 0.f});
  }
  const float stepDistance = 1.f * Time::fixedDeltaTime;
  float lagSum = 0.f;
  const int frames = 60;
  float previousStep = rb->position().x;
  for (int frame = 0; frame < frames; ++frame) {
    float before = rb->position().x;
    Frames(1, 1.f / 60.f);
    float truth = rb->position().x;
    // A frame is shorter than a step, so it holds one step at most. If the body moved, its
    // position before the frame is the older of the last two steps; if not, the older one is kept.
    if (truth != before) previousStep = before;
    float drawn = rb->transform().position().x;
    EXPECT_GE(drawn, previousStep - 1e-5f) << "frame " << frame;
    EXPECT_LE(drawn, truth + 1e-5f) << "frame " << frame;
    // Sixty frames cover 50 whole steps, so the lag is spread evenly between 0 and 0.02 and
    // averages 0.01. The accepted range is 0.005 to 0.015; drawing the raw physics pose would give
    // 0.
    lagSum += truth - drawn;
  }
  // 60 frames over 50 steps a second: the drawn pose lags the body by half a step on average.
  EXPECT_NEAR(lagSum / frames, 0.5f * stepDistance, 0.25f * stepDistance);
}

TEST_F(Rigidbody2DTest, MovingTheTransformTeleportsTheBodyAtTheNextStep) {
  Rigidbody2D* rb = Ball("ball", {0.f, 0.f});
  rb->gravityScale = 0.f;
  Steps(1);
  rb->transform().localPosition = {4.f, 2.f, 0.f};
  Steps(1);
  EXPECT_NEAR(rb->position().x, 4.f, 1e-5f);
  EXPECT_NEAR(rb->position().y, 2.f, 1e-5f);
  rb->SetPosition({-1.f, -1.f});
  EXPECT_EQ(rb->transform().position().x, -1.f) << "setting the body position moves the object at once";
}

TEST_F(Rigidbody2DTest, KinematicMovePositionArrivesInOneStepAndPushesDynamicBodies) {
  Rigidbody2D* paddle = Ball("paddle", {0.f, 0.f}, 0.5f, RigidbodyType2D::Kinematic);
  Rigidbody2D* ball = Ball("ball", {1.05f, 0.f}, 0.5f);
  ball->gravityScale = 0.f;
  Steps(1);
  // With both radii at 0.5 and centres 1.05 apart, the gap is 0.05. A move of 0.5 closes it, so
  // the ball must be pushed on the way.
  paddle->MovePosition({0.5f, 0.f});
  Steps(1);
  EXPECT_NEAR(paddle->position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(paddle->velocity().x, 0.f, 1e-6f) << "a kinematic body stops where it was moved";
  EXPECT_GT(ball->velocity().x, 0.f) << "what it met was pushed";
}

TEST_F(Rigidbody2DTest, BodyTypeChangesAtTheNextStep) {
  Rigidbody2D* rb = Ball("ball", {0.f, 0.f}, 0.5f, RigidbodyType2D::Kinematic);
  Steps(10);
  EXPECT_EQ(rb->position().y, 0.f) << "gravity does not move kinematic bodies";
  rb->SetIsKinematic(false);
  Steps(10);
  EXPECT_LT(rb->position().y, 0.f);
  rb->bodyType = RigidbodyType2D::Static;
  // Read before any step runs with the new type: the body has to hold still from the first of the
  // ten steps, or this exact comparison fails.
  Vec2 held = rb->position();
  Steps(10);
  EXPECT_EQ(rb->position(), held);
}

TEST_F(Rigidbody2DTest, FieldsReadAndWriteThroughReflection) {
  Rigidbody2D* rb = Ball("ball", {1.f, 2.f});
  FieldCollector fields;
  rb->Reflect(fields);
  Vec2 v{3.f, -1.f};
  // The accessors take untyped pointers, so the variable passed must have the field's own type,
  // here Vec2. No step runs in between: the values are there at once.
  fields.Find("velocity")->set(&v);
  Vec2 read;
  fields.Find("velocity")->get(&read);
  EXPECT_EQ(read, v);
  fields.Find("position")->get(&read);
  EXPECT_EQ(read, (Vec2{1.f, 2.f}));
  for (const char* name : {"bodyType", "mass", "gravityScale", "drag", "angularDrag", "freezeRotation", "simulated",
                           "interpolation", "useFullKinematicContacts", "isKinematic", "rotation", "angularVelocity"})
    EXPECT_NE(fields.Find(name), nullptr) << name;
}

TEST_F(Rigidbody2DTest, DetachedComponentsAreSafe) {
  // The component docs build components that never join a world.
  auto rb = std::make_unique<Rigidbody2D>();
  EXPECT_EQ(rb->position(), Vec2{});
  EXPECT_EQ(rb->velocity(), Vec2{});
  rb->AddForce({1.f, 0.f});
  rb->SetVelocity({1.f, 1.f});
  EXPECT_EQ(rb->velocity(), (Vec2{1.f, 1.f}));
  auto circle = std::make_unique<CircleCollider2D>();
  EXPECT_FALSE(circle->inWorld());
  EXPECT_FALSE(circle->OverlapPoint({0.f, 0.f}));
}

}  // namespace
