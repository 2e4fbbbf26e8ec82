#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsWorldFixture.h"

namespace {

// Each step only what changed is handed to Box2D; these cases change one thing in a world that has
// been stepping for a while and check that Box2D has it after the next step, and not before.
struct ChangeCase {
  std::string name;
  std::function<void(Rigidbody2D& ball, CircleCollider2D& extra, BoxCollider2D& wall)> change;
  std::function<bool(Rigidbody2D& ball, CircleCollider2D& extra, BoxCollider2D& wall)> seen;
};

class StepSyncTest : public PhysicsWorldFixture, public ::testing::WithParamInterface<ChangeCase> {};

b2Body* WallBody(BoxCollider2D& wall) { return wall.fixtures().front()->GetBody(); }

TEST_P(StepSyncTest, AChangeMadeAfterManyStepsReachesBox2DAtTheNextStep) {
  Rigidbody2D* ball = Ball("ball", {0.f, 5.f});
  ball->gravityScale = 0.f;
  // A second collider on the ball's own object and one standing alone.
  auto* extra = ball->gameObject().AddComponent<CircleCollider2D>();
  extra->radius = 0.25f;
  extra->offset = {0.5f, 0.f};
  BoxCollider2D* wall = Wall("wall", {0.f, -3.f}, {4.f, 1.f});
  Steps(5);
  const ChangeCase& c = GetParam();
  ASSERT_FALSE(c.seen(*ball, *extra, *wall)) << "already true before the change";
  c.change(*ball, *extra, *wall);
  Steps(1);
  EXPECT_TRUE(c.seen(*ball, *extra, *wall));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepSyncTest,
    ::testing::Values(
        ChangeCase{"Drag", [](Rigidbody2D& b, auto&, auto&) { b.drag = 3.f; },
                   [](Rigidbody2D& b, auto&, auto&) { return b.body()->GetLinearDamping() == 3.f; }},
        ChangeCase{"GravityScale", [](Rigidbody2D& b, auto&, auto&) { b.gravityScale = 2.f; },
                   [](Rigidbody2D& b, auto&, auto&) { return b.body()->GetGravityScale() == 2.f; }},
        ChangeCase{"Mass", [](Rigidbody2D& b, auto&, auto&) { b.mass = 7.f; },
                   [](Rigidbody2D& b, auto&, auto&) { return std::abs(b.body()->GetMass() - 7.f) < 1e-4f; }},
        ChangeCase{"Simulated", [](Rigidbody2D& b, auto&, auto&) { b.simulated = false; },
                   [](Rigidbody2D& b, auto&, auto&) { return !b.body()->IsEnabled(); }},
        ChangeCase{"TransformMoved",
                   [](Rigidbody2D& b, auto&, auto&) { b.transform().localPosition = {2.f, 6.f, 0.f}; },
                   [](Rigidbody2D& b, auto&, auto&) { return std::abs(b.body()->GetPosition().x - 2.f) < 1e-3f; }},
        ChangeCase{"SecondColliderTrigger", [](auto&, CircleCollider2D& e, auto&) { e.isTrigger = true; },
                   [](auto&, CircleCollider2D& e, auto&) { return e.fixtures().front()->IsSensor(); }},
        ChangeCase{"SecondColliderRadius", [](auto&, CircleCollider2D& e, auto&) { e.radius = 0.4f; },
                   [](auto&, CircleCollider2D& e, auto&) {
                     return std::abs(e.fixtures().front()->GetShape()->m_radius - 0.4f) < 1e-4f;
                   }},
        ChangeCase{"BallScale", [](Rigidbody2D& b, auto&, auto&) { b.transform().localScale = {2.f, 2.f, 1.f}; },
                   [](Rigidbody2D& b, auto&, auto&) {
                     return std::abs(b.GetComponent<CircleCollider2D>()->fixtures().front()->GetShape()->m_radius -
                                     1.f) < 1e-4f;
                   }},
        ChangeCase{"WallMoved", [](auto&, auto&, BoxCollider2D& w) { w.transform().localPosition = {1.f, -3.f, 0.f}; },
                   [](auto&, auto&, BoxCollider2D& w) { return std::abs(WallBody(w)->GetPosition().x - 1.f) < 1e-4f; }},
        ChangeCase{"WallFriction", [](auto&, auto&, BoxCollider2D& w) { w.friction = 0.9f; },
                   [](auto&, auto&, BoxCollider2D& w) { return w.fixtures().front()->GetFriction() == 0.9f; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(StepSyncTest, CollidersAddedRemovedAndMovedBetweenBodiesKeepBeingWatched) {
  Rigidbody2D* first = Ball("first", {0.f, 0.f});
  Rigidbody2D* second = Ball("second", {5.f, 0.f});
  first->gravityScale = second->gravityScale = 0.f;
  Steps(3);
  // A collider added to an object whose body is already stepping.
  auto* late = second->gameObject().AddComponent<CircleCollider2D>();
  late->radius = 0.2f;
  Steps(1);
  ASSERT_FALSE(late->fixtures().empty());
  EXPECT_EQ(late->fixtures().front()->GetBody(), second->body());
  // The first ball goes away: the rest is still checked every step.
  GameObject::Destroy(&first->gameObject());
  Steps(2);
  late->isTrigger = true;
  second->drag = 1.5f;
  Steps(1);
  EXPECT_TRUE(late->fixtures().front()->IsSensor());
  EXPECT_EQ(second->body()->GetLinearDamping(), 1.5f);
  // The collider's body is switched off: the collider stands alone and still follows its object.
  second->SetEnabled(false);
  Steps(1);
  ASSERT_FALSE(late->fixtures().empty());
  b2Body* own = late->fixtures().front()->GetBody();
  EXPECT_EQ(own->GetType(), b2_staticBody);
  second->transform().localPosition = {6.f, 1.f, 0.f};
  Steps(1);
  EXPECT_NEAR(late->fixtures().front()->GetBody()->GetPosition().x, 6.f, 1e-4f);
}

}  // namespace
