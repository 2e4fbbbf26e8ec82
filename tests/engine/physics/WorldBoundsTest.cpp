/*
 * Feeds the physics extreme input, such as shapes far from their body, positions beyond the
 * world's edge, infinities and NaN, and checks that the world keeps stepping with finite values.
 * Each test writes the values as a game would, runs a few steps, then looks at positions, at
 * whether a collider is still in the world, and at the log. One test pins down an ordinary disc,
 * so that the handling of extremes leaves normal bodies alone.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsWorldFixture.h"
#include "engine/core/WorldLimits.h"
#include "engine/physics/CapsuleCollider2D.h"

// What reaches Box2D from game code: values it would assert on never do. Every case here aborted
// the optimised game before.
namespace {

class WorldBoundsTest : public PhysicsWorldFixture {
 protected:
  // Looks for part of a line, so callers can leave out the rest of the message. ::Log is the
  // engine's log, not the fixture's Log() of callbacks.
  static bool Logged(const std::string& text) {
    for (auto& line : ::Log::Recent())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(WorldBoundsTest, SmallShapesFarFromTheirBodyFallAsUsual) {
  // Box2D's own sum of the inertia loses such a shape in float rounding and asserts.
  struct Case {
    float offset, size;
  };
  // For a circle of radius 0.01 at offset 1000, its own inertia per unit of mass is 0.00005, while
  // the offset squared is 1000000, where floats lie 0.0625 apart. The small part is lost in the
  // sum.
  for (Case c : {Case{1000.f, 0.01f}, Case{100000.f, 0.5f}, Case{999999.f, 0.01f}}) {
    SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.size));
    Rigidbody2D* circle = Ball("circle", {0, 0}, c.size);
    circle->GetComponent<CircleCollider2D>()->offset = {c.offset, 0};
    GameObject* g = Make("box", {0, 10});
    g->AddComponent<BoxCollider2D>()->offset = {c.offset, 0.3f};
    g->GetComponent<BoxCollider2D>()->size = {c.size, c.size};
    Rigidbody2D* box = g->AddComponent<Rigidbody2D>();
    Steps(10);
    // Ten steps of free fall cover 0.0004 * 9.81 * 55 = 0.216 units, so both limits leave room and
    // still catch a body that hangs.
    EXPECT_LT(circle->position().y, -0.1f);
    EXPECT_LT(box->position().y, 9.9f);
    Object::Destroy(&circle->gameObject());
    Object::Destroy(g);
    // Lets a step pass after the removal, before the next case builds its own pair.
    Steps(1);
  }
}

TEST_F(WorldBoundsTest, TheUsualBodyKeepsTheMassDataBox2DGivesIt) {
  Rigidbody2D* ball = Ball("ball", {0, 0}, 0.5f);
  ball->mass = 2.f;
  Steps(1);
  EXPECT_FLOAT_EQ(ball->body()->GetMass(), 2.f);
  EXPECT_FLOAT_EQ(ball->body()->GetInertia(), 2.f * 0.5f * 0.25f) << "a disc's inertia, m r² / 2";
}

TEST_F(WorldBoundsTest, AShapeTooThinForWhereItLiesIsLeftOutOnce) {
  // Shapes lie in their body's space: far from the body, float spacing merges their corners.
  BoxCollider2D* sliver = Wall("sliver", {0, 0}, {0.01f, 0.01f});
  // Near 999999 floats lie 0.0625 apart, so corners only 0.01 apart fall on the same value.
  sliver->offset = {999999.f, 0};
  GameObject* capsule = Make("capsule", {0, 5});
  capsule->AddComponent<CapsuleCollider2D>()->size = {0.01f, 0.5f};
  capsule->GetComponent<CapsuleCollider2D>()->offset = {999999.f, 0};
  // The same size and almost the same place in the world, but here the object lies far out and the
  // offset is zero. In the body's space the corners are at ±0.005 and stay distinct.
  BoxCollider2D* fine = Wall("fine", {999999.f, 10}, {0.01f, 0.01f});
  Steps(3);
  EXPECT_FALSE(sliver->inWorld());
  EXPECT_FALSE(capsule->GetComponent<CapsuleCollider2D>()->inWorld());
  EXPECT_TRUE(fine->inWorld());
  int lines = 0;
  for (auto& line : ::Log::Recent()) lines += line.find("sliver: BoxCollider2D is left out") != std::string::npos;
  EXPECT_EQ(lines, 1) << "said once, not at every step";
  // Corners at 999998.5 and 999999.5 can be told apart, so the shape is valid although it lies as
  // far out as before.
  sliver->size = {1.f, 1.f};
  Steps(1);
  EXPECT_TRUE(sliver->inWorld()) << "a change builds it again";
}

TEST_F(WorldBoundsTest, GameCodeMovingABodyBeyondTheWorldStopsItAtTheEdge) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (float x : {1e30f, -inf, nan}) {
    SCOPED_TRACE(x);
    Rigidbody2D* ball = Ball("ball", {0, 0});
    BoxCollider2D* wall = Wall("wall", {0, -5}, {1, 1});
    Steps(1);
    // Written straight into the field, where no setter can step in: the next step has to deal with
    // it. The wall takes the same value to cover a collider without a Rigidbody2D.
    ball->transform().localPosition.x = x;
    wall->transform().localPosition.x = x;
    Steps(2);
    EXPECT_TRUE(WorldLimits::Contains(ball->position()));
    EXPECT_TRUE(WorldLimits::Contains(Vec2(ball->transform().position())));
    EXPECT_TRUE(WorldLimits::Contains(Vec2(wall->transform().position())));
    EXPECT_TRUE(Logged("ball: moved beyond ±1000000 units"));
    EXPECT_TRUE(Logged("wall: moved beyond ±1000000 units"));
    ::Log::TakeRecent();
    Object::Destroy(&ball->gameObject());
    Object::Destroy(&wall->gameObject());
    Steps(1);
  }
}

TEST_F(WorldBoundsTest, ValuesThatAreNoNumbersAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Rigidbody2D* ball = Ball("ball", {0, 0});
  // Plain fields accept anything, so a negative or NaN drag is met only when the step reads it.
  // The setters below can refuse at the call.
  ball->drag = -3.f;
  ball->angularDrag = nan;
  Steps(1);
  ball->SetVelocity({1, 2});
  // Comes after a valid velocity, so the refusal happens on a body that is already moving.
  ball->SetVelocity({nan, 0});
  ball->SetAngularVelocity(inf);
  ball->AddForce({inf, 0});
  ball->AddTorque(nan);
  ball->MovePosition({0, nan});
  Steps(3);
  EXPECT_TRUE(std::isfinite(ball->position().x) && std::isfinite(ball->position().y));
  EXPECT_TRUE(std::isfinite(ball->angularVelocity()));
  EXPECT_TRUE(Logged("ball: Rigidbody2D refuses a velocity that is not a number"));
  EXPECT_TRUE(Logged("ball: Rigidbody2D refuses a force that is not a number"));
  // Queries from far or broken places find nothing instead of asserting on a ray of no length.
  for (Vec2 origin : {Vec2{nan, 0}, Vec2{1e30f, 0}, Vec2{999999.f, 0}})
    EXPECT_EQ(Physics2D::Raycast(origin, {1, 0}, 0.f, ~0).collider(), nullptr);
  // Centre and radius are both broken, and the mask has every bit set, so the layers are not what
  // keeps the result empty.
  EXPECT_EQ(Physics2D::OverlapCircle({nan, 0}, inf, ~0), nullptr);
}

}  // namespace
