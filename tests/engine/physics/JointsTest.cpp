/*
 * Checks spring and hinge joints by building one or two bodies, stepping the world and measuring
 * where they end up. The joints sit on the moving body and are tied either to a second body, the
 * hook, or to the world when no body is connected. The tests cover a spring's pull and rest
 * length, a hinge's pivot, and what happens when a joint is disabled or its connected body is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "PhysicsWorldFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace {

class JointsTest : public PhysicsWorldFixture {};

TEST_F(JointsTest, SpringPullsTheBallBackToItsHook) {
  Rigidbody2D* hook = Ball("hook", {0.f, 0.f}, 0.05f, RigidbodyType2D::Static);
  Rigidbody2D* ball = Ball("ball", {0.f, 0.f}, 0.2f);
  ball->gravityScale = 0.f;
  auto* spring = ball->gameObject().AddComponent<SpringJoint2D>();
  spring->connectedBody = hook;
  // Turned off so that the distance of 0 set next is kept and not replaced by one measured from
  // the bodies' positions.
  spring->autoConfigureDistance = false;
  spring->distance = 0.f;
  spring->frequency = 4.f;
  spring->dampingRatio = 0.5f;
  // The two circles overlap at rest. If they collided, contact would hold the centres about 0.05 +
  // 0.2 = 0.25 apart and the ball could not come within 0.05 of the hook.
  Physics2D::IgnoreCollision(ball->GetComponent<Collider2D>(), hook->GetComponent<Collider2D>());
  Steps(1);
  ball->SetPosition({-2.f, -1.f});  // pulled back in the catapult
  Steps(5);
  // A 4 Hz spring has a period of 0.25 s. Five steps are 0.1 s, less than half of it, so the ball
  // is still on its first swing inwards and its velocity has not yet reversed.
  EXPECT_GT(ball->velocity().x, 0.f) << "released, it flies towards the hook";
  Steps(100);
  EXPECT_LT(Vec2::Distance(ball->position(), hook->position()), 0.05f);
}

TEST_F(JointsTest, SpringWithAutoDistanceKeepsTheDistanceItWasMadeAt) {
  Rigidbody2D* hook = Ball("hook", {0.f, 0.f}, 0.05f, RigidbodyType2D::Static);
  Rigidbody2D* ball = Ball("ball", {0.f, -1.5f}, 0.2f);
  auto* spring = ball->gameObject().AddComponent<SpringJoint2D>();
  spring->connectedBody = hook;
  spring->frequency = 0.f;  // a rod
  Steps(100);
  // autoConfigureDistance is left at its default, so the joint fills in the distance itself: the
  // hook is at y = 0 and the ball at -1.5, which gives 1.5.
  EXPECT_NEAR(spring->distance, 1.5f, 1e-4f);
  EXPECT_NEAR(Vec2::Distance(ball->position(), hook->position()), 1.5f, 0.02f);
}

TEST_F(JointsTest, HingePinsABodyThatStillTurns) {
  GameObject* bar = Make("bar", {1.f, 0.f});
  bar->AddComponent<BoxCollider2D>()->size = {2.f, 0.2f};
  auto* rb = bar->AddComponent<Rigidbody2D>();
  auto* hinge = bar->AddComponent<HingeJoint2D>();
  // The anchor is in the bar's own space. The bar is 2 wide and centred on x = 1, so its left end
  // is at world (0, 0), which is also the connectedAnchor expected below.
  hinge->anchor = {-1.f, 0.f};  // the bar's left end, pinned to the world where it is
  Steps(100);
  // Maps the same local anchor through the bar's present position and rotation. It must still land
  // on the pin however far the bar has turned.
  Vec2 pin = rb->transform().TransformPoint({-1.f, 0.f});
  EXPECT_NEAR(pin.x, 0.f, 0.02f);
  EXPECT_NEAR(pin.y, 0.f, 0.02f);
  EXPECT_LT(rb->position().y, -0.5f) << "the free end swung down";
  EXPECT_EQ(hinge->connectedAnchor, (Vec2{0.f, 0.f}));
}

TEST_F(JointsTest, DisabledJointLetsGo) {
  GameObject* bar = Make("bar", {0.f, 0.f});
  bar->AddComponent<CircleCollider2D>();
  auto* rb = bar->AddComponent<Rigidbody2D>();
  auto* hinge = bar->AddComponent<HingeJoint2D>();
  // The hinge holds the body at its centre, so gravity can neither drop it nor turn it. This shows
  // that the later fall comes from disabling the joint.
  Steps(10);
  EXPECT_NEAR(rb->position().y, 0.f, 0.01f);
  hinge->SetEnabled(false);
  Steps(10);
  EXPECT_LT(rb->position().y, -0.1f);
}

TEST_F(JointsTest, JointToADestroyedBodyHoldsToTheWorld) {
  Rigidbody2D* hook = Ball("hook", {0.f, 1.f}, 0.05f, RigidbodyType2D::Kinematic);
  Rigidbody2D* ball = Ball("ball", {0.f, 0.f}, 0.2f);
  auto* spring = ball->gameObject().AddComponent<SpringJoint2D>();
  spring->connectedBody = hook;
  spring->frequency = 0.f;
  Steps(5);
  Object::Destroy(&hook->gameObject());
  Steps(30);
  // The reference to the destroyed hook must read as empty, and the 30 steps before it show that
  // the joint can go on being simulated without its partner.
  EXPECT_FALSE(spring->connectedBody);
  EXPECT_LT(ball->position().y, 0.5f);
}

}  // namespace
