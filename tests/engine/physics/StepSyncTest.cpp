/*
 * Checks that edits to components and transforms reach the Box2D bodies and fixtures at the next
 * step, however long the world has been running. Tests build objects, step until the world has
 * settled, edit plain fields or the object tree, step once more and look at Box2D's own objects.
 * Three tables drive this: single fields, a collider's new parent, and changes to links above a
 * collider. The remaining tests cover sequences of edits and the contact callbacks they cause.
 * Bodies and fixtures are fetched again after a step, so the checks hold whether the engine
 * updates them or builds new ones.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "PhysicsWorldFixture.h"
#include "engine/physics/CapsuleCollider2D.h"

namespace {

// Each step only what changed is handed to Box2D; these cases change one thing in a world that has
// been stepping for a while and check that Box2D has it after the next step, and not before.
struct ChangeCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  // Writes one thing and must not step the world; the test does that.
  std::function<void(Rigidbody2D& ball, CircleCollider2D& extra, BoxCollider2D& wall)> change;
  // Asks Box2D for the outcome. It has to be false in the starting setup, or the case would prove
  // nothing.
  std::function<bool(Rigidbody2D& ball, CircleCollider2D& extra, BoxCollider2D& wall)> seen;
};

// The TEST_F cases further down share this fixture. They must not call GetParam, which has a value
// only inside TEST_P.
class StepSyncTest : public PhysicsWorldFixture, public ::testing::WithParamInterface<ChangeCase> {};

// Needs a collider that is built: front() on an empty fixture list is undefined. The body is
// looked up on every call, so no pointer is kept across a step.
b2Body* WallBody(BoxCollider2D& wall) { return wall.fixtures().front()->GetBody(); }
// Sorted because the tests care which callbacks came, not which side of a contact was told first.
std::vector<std::string> SortedLog() {
  std::vector<std::string> log = PhysicsWorldFixture::Log();
  std::sort(log.begin(), log.end());
  return log;
}
// In the table test the ball carries two circles. The cases rely on GetComponent giving the one
// that Ball made and not the extra one.
b2Fixture* MainFixture(Rigidbody2D& ball) { return ball.GetComponent<CircleCollider2D>()->fixtures().front(); }
// Vertex 1 of a Box2D box lies on its right side, so for a box centred on its body x is half the
// width: 2 for the wall of width 4. The cast is unchecked and needs a polygon shape.
float WallHalfWidth(BoxCollider2D& wall) {
  return static_cast<b2PolygonShape*>(wall.fixtures().front()->GetShape())->m_vertices[1].x;
}

TEST_P(StepSyncTest, AChangeMadeAfterManyStepsReachesBox2DAtTheNextStep) {
  Rigidbody2D* ball = Ball("ball", {0.f, 5.f});
  // Without gravity the ball stays at height 5, well clear of the wall at -3. No contact disturbs
  // the values, and TransformMoved finds the body where it was put.
  ball->gravityScale = 0.f;
  // A second collider on the ball's own object and one standing alone.
  auto* extra = ball->gameObject().AddComponent<CircleCollider2D>();
  extra->radius = 0.25f;
  extra->offset = {0.5f, 0.f};
  BoxCollider2D* wall = Wall("wall", {0.f, -3.f}, {4.f, 1.f});
  Steps(5);
  const ChangeCase& c = GetParam();
  // Guards against a case whose goal is already met by a default or by the setup, which would pass
  // even if the engine ignored the change.
  ASSERT_FALSE(c.seen(*ball, *extra, *wall)) << "already true before the change";
  c.change(*ball, *extra, *wall);
  // Exactly one step: a change that took two to arrive would fail.
  Steps(1);
  EXPECT_TRUE(c.seen(*ball, *extra, *wall));
}

// Values handed over as they are, such as drag, friction and bounciness, are compared exactly.
// Mass, lengths, positions and angles get a small tolerance because they may be computed on the
// way. Angles need care with units: transforms and rotation() use degrees, b2Body::GetAngle
// radians, so WallTurned expects 90 degrees as pi / 2.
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
                   [](Rigidbody2D& b, auto&, auto&) {
                     // A plain field write on the transform, with no call to the body: the step
                     // has to notice by itself that the object is no longer where the body is.
                     b.transform().localPosition = {2.f, 6.f, 0.f};
                   },
                   [](Rigidbody2D& b, auto&, auto&) { return std::abs(b.body()->GetPosition().x - 2.f) < 1e-3f; }},
        ChangeCase{"SecondColliderTrigger", [](auto&, CircleCollider2D& e, auto&) { e.isTrigger = true; },
                   [](auto&, CircleCollider2D& e, auto&) { return e.fixtures().front()->IsSensor(); }},
        ChangeCase{"SecondColliderRadius", [](auto&, CircleCollider2D& e, auto&) { e.radius = 0.4f; },
                   [](auto&, CircleCollider2D& e, auto&) {
                     return std::abs(e.fixtures().front()->GetShape()->m_radius - 0.4f) < 1e-4f;
                   }},
        ChangeCase{"BallScale",
                   [](Rigidbody2D& b, auto&, auto&) {
                     // The collider's own radius stays at 0.5. Only the scale changes, and the
                     // shape must come out at 0.5 * 2 = 1.
                     b.transform().localScale = {2.f, 2.f, 1.f};
                   },
                   [](Rigidbody2D& b, auto&, auto&) {
                     return std::abs(b.GetComponent<CircleCollider2D>()->fixtures().front()->GetShape()->m_radius -
                                     1.f) < 1e-4f;
                   }},
        ChangeCase{"WallMoved",
                   [](auto&, auto&, BoxCollider2D& w) {
                     // The wall has no Rigidbody2D, so what has to move is the body that its
                     // collider stands on.
                     w.transform().localPosition = {1.f, -3.f, 0.f};
                   },
                   [](auto&, auto&, BoxCollider2D& w) { return std::abs(WallBody(w)->GetPosition().x - 1.f) < 1e-4f; }},
        ChangeCase{"WallFriction", [](auto&, auto&, BoxCollider2D& w) { w.friction = 0.9f; },
                   [](auto&, auto&, BoxCollider2D& w) { return w.fixtures().front()->GetFriction() == 0.9f; }},
        ChangeCase{"BodyType", [](Rigidbody2D& b, auto&, auto&) { b.bodyType = RigidbodyType2D::Kinematic; },
                   [](Rigidbody2D& b, auto&, auto&) { return b.body()->GetType() == b2_kinematicBody; }},
        ChangeCase{"FreezeRotation", [](Rigidbody2D& b, auto&, auto&) { b.freezeRotation = true; },
                   [](Rigidbody2D& b, auto&, auto&) { return b.body()->IsFixedRotation(); }},
        ChangeCase{"AngularDrag", [](Rigidbody2D& b, auto&, auto&) { b.angularDrag = 2.f; },
                   [](Rigidbody2D& b, auto&, auto&) { return b.body()->GetAngularDamping() == 2.f; }},
        ChangeCase{"TransformTurned", [](Rigidbody2D& b, auto&, auto&) { b.transform().localEulerAngles.z = 30.f; },
                   [](Rigidbody2D& b, auto&, auto&) { return std::abs(b.rotation() - 30.f) < 1e-3f; }},
        ChangeCase{"BallTrigger",
                   [](Rigidbody2D& b, auto&, auto&) { b.GetComponent<CircleCollider2D>()->isTrigger = true; },
                   [](Rigidbody2D& b, auto&, auto&) { return MainFixture(b)->IsSensor(); }},
        ChangeCase{"BallOffset",
                   [](Rigidbody2D& b, auto&, auto&) {
                     // The offset moves the circle inside its body and leaves the body in place,
                     // which is why the check reads the shape's local centre m_p.
                     b.GetComponent<CircleCollider2D>()->offset = {0.f, 0.25f};
                   },
                   [](Rigidbody2D& b, auto&, auto&) {
                     return std::abs(static_cast<b2CircleShape*>(MainFixture(b)->GetShape())->m_p.y - 0.25f) < 1e-5f;
                   }},
        ChangeCase{"BallBounciness",
                   [](Rigidbody2D& b, auto&, auto&) { b.GetComponent<CircleCollider2D>()->bounciness = 0.75f; },
                   [](Rigidbody2D& b, auto&, auto&) { return MainFixture(b)->GetRestitution() == 0.75f; }},
        ChangeCase{
            "BallRadius", [](Rigidbody2D& b, auto&, auto&) { b.GetComponent<CircleCollider2D>()->radius = 0.3f; },
            [](Rigidbody2D& b, auto&, auto&) { return std::abs(MainFixture(b)->GetShape()->m_radius - 0.3f) < 1e-5f; }},
        ChangeCase{"WallSize",
                   [](auto&, auto&, BoxCollider2D& w) {
                     // Half of the new width is 3, up from 2. The height stays the same.
                     w.size = {6.f, 1.f};
                   },
                   [](auto&, auto&, BoxCollider2D& w) { return std::abs(WallHalfWidth(w) - 3.f) < 1e-4f; }},
        ChangeCase{"WallScale",
                   [](auto&, auto&, BoxCollider2D& w) {
                     // The size stays 4 and the scale halves it: 4 * 0.5 / 2 = 1.
                     w.transform().localScale = {0.5f, 1.f, 1.f};
                   },
                   [](auto&, auto&, BoxCollider2D& w) { return std::abs(WallHalfWidth(w) - 1.f) < 1e-4f; }},
        ChangeCase{
            "WallTurned", [](auto&, auto&, BoxCollider2D& w) { w.transform().localEulerAngles.z = 90.f; },
            [](auto&, auto&, BoxCollider2D& w) { return std::abs(WallBody(w)->GetAngle() - b2_pi / 2) < 1e-4f; }},
        ChangeCase{"WallTrigger", [](auto&, auto&, BoxCollider2D& w) { w.isTrigger = true; },
                   [](auto&, auto&, BoxCollider2D& w) { return w.fixtures().front()->IsSensor(); }},
        ChangeCase{"SecondColliderOffset",
                   [](auto&, CircleCollider2D& e, auto&) {
                     // Mirrors the offset from 0.5 to -0.5. The radius is unchanged, so only a
                     // comparison of offsets can reveal this edit.
                     e.offset = {-0.5f, 0.f};
                   },
                   [](auto&, CircleCollider2D& e, auto&) {
                     // Adding 0.5 measures the distance from the expected -0.5. Before the change
                     // it is 1.
                     return std::abs(static_cast<b2CircleShape*>(e.fixtures().front()->GetShape())->m_p.x + 0.5f) <
                            1e-5f;
                   }}),
    [](const auto& info) { return info.param.name; });

// One long story instead of separate cases: each edit comes after the earlier ones have changed
// which colliders and bodies exist, so a list of watched objects that went stale would show here.
TEST_F(StepSyncTest, CollidersAddedRemovedAndMovedBetweenBodiesKeepBeingWatched) {
  Rigidbody2D* first = Ball("first", {0.f, 0.f});
  Rigidbody2D* second = Ball("second", {5.f, 0.f});
  first->gravityScale = second->gravityScale = 0.f;
  Steps(3);
  // A collider added to an object whose body is already stepping.
  auto* late = second->gameObject().AddComponent<CircleCollider2D>();
  late->radius = 0.2f;
  Steps(1);
  // Fatal, since the next line takes the first fixture.
  ASSERT_FALSE(late->fixtures().empty());
  EXPECT_EQ(late->fixtures().front()->GetBody(), second->body());
  // The first ball goes away: the rest is still checked every step.
  GameObject::Destroy(&first->gameObject());
  // From here on the pointer first must not be used. The edits that follow touch a collider and a
  // body that were there before the removal.
  Steps(2);
  late->isTrigger = true;
  second->drag = 1.5f;
  Steps(1);
  EXPECT_TRUE(late->fixtures().front()->IsSensor());
  EXPECT_EQ(second->body()->GetLinearDamping(), 1.5f);
  // The collider's body is switched off: the collider stands alone and still follows its object.
  second->SetEnabled(false);
  // The collider must not vanish together with the body: it gets fixtures again, now on a static
  // body.
  Steps(1);
  ASSERT_FALSE(late->fixtures().empty());
  b2Body* own = late->fixtures().front()->GetBody();
  EXPECT_EQ(own->GetType(), b2_staticBody);
  second->transform().localPosition = {6.f, 1.f, 0.f};
  Steps(1);
  // The body is fetched again instead of reusing own, so the check holds even if the move built a
  // new one.
  EXPECT_NEAR(late->fixtures().front()->GetBody()->GetPosition().x, 6.f, 1e-4f);
}

// Re-parenting tells the physics nothing directly: the next step still finds each collider's body.
struct ParentCase {
  std::string name;
  /// Puts the part somewhere in the tree; returns the body it should now be built on (null: its own).
  std::function<Rigidbody2D*(GameObject& part, Rigidbody2D& first, Rigidbody2D& second)> move;
};

class ReparentTest : public PhysicsWorldFixture, public ::testing::WithParamInterface<ParentCase> {};

// The part starts under the first ball and is built on its body. The case then moves it in the
// tree, and a single step has to find the right body and keep the shape at the object's place.
TEST_P(ReparentTest, ACollidersNewPlaceInTheTreeIsSeenAtTheNextStep) {
  Rigidbody2D* first = Ball("first", {0.f, 0.f});
  Rigidbody2D* second = Ball("second", {5.f, 0.f});
  first->gravityScale = second->gravityScale = 0.f;
  GameObject* part = Make("part", {0.f, 3.f});
  part->AddComponent<CircleCollider2D>()->radius = 0.25f;
  part->transform().SetParent(&first->transform());
  Steps(5);
  ASSERT_EQ(part->GetComponent<CircleCollider2D>()->fixtures().front()->GetBody(), first->body());
  // The case returns the component and not its b2Body, so that body() is read after the step.
  Rigidbody2D* expected = GetParam().move(*part, *first, *second);
  Steps(1);
  auto* collider = part->GetComponent<CircleCollider2D>();
  ASSERT_FALSE(collider->fixtures().empty());
  b2Body* built = collider->fixtures().front()->GetBody();
  if (expected) {
    EXPECT_EQ(built, expected->body());
  } else {
    // The first ball's body is dynamic, so a static type already tells the two apart. The second
    // check names the mistake: still hanging on the old parent.
    EXPECT_EQ(built->GetType(), b2_staticBody);
    EXPECT_NE(built, first->body());
  }
  // m_p is the circle's centre in the space of whichever body it was built on. Turning it into a
  // world point makes the same check work for all three cases.
  EXPECT_NEAR(built->GetWorldPoint(static_cast<b2CircleShape*>(collider->fixtures().front()->GetShape())->m_p).y,
              part->transform().position().y, 1e-4f)
      << "the shape stays where its object is";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReparentTest,
                         ::testing::Values(ParentCase{"ToRoot",
                                                      [](GameObject& part, Rigidbody2D&, Rigidbody2D&) -> Rigidbody2D* {
                                                        part.transform().SetParent(nullptr);
                                                        return nullptr;
                                                      }},
                                           ParentCase{"UnderAnotherBody",
                                                      [](GameObject& part, Rigidbody2D&, Rigidbody2D& second) {
                                                        part.transform().SetParent(&second.transform());
                                                        return &second;
                                                      }},
                                           ParentCase{"UnderAPlainChildOfAnotherBody",
                                                      [](GameObject& part, Rigidbody2D&, Rigidbody2D& second) {
                                                        // The arm has no Rigidbody2D, so looking at the
                                                        // direct parent is not enough: the search has to go
                                                        // on up to the second ball.
                                                        GameObject* arm = PhysicsWorldFixture::Make("arm", {5.f, 1.f});
                                                        arm->transform().SetParent(&second.transform());
                                                        part.transform().SetParent(&arm->transform());
                                                        return &second;
                                                      }}),
                         [](const auto& info) { return info.param.name; });

// Colliders deep in the tree are checked by the local poses on their way to the root: a change on
// any link that places them is seen at the next step, where the shape then lies.
struct ChainCase {
  const char* name;
  // A plain function pointer, so the cases can only be lambdas without captures. They get every
  // link that a case may touch.
  void (*change)(GameObject& body, GameObject& arm, GameObject& hand, GameObject& stand);
};
class ChainTest : public PhysicsWorldFixture, public ::testing::WithParamInterface<ChainCase> {};

// Two chains are built: body, arm, hand with a circle at the end, and stand, post with a box at
// the end. A case edits one link, and both colliders are then checked, so the untouched chain must
// also have stayed right.
TEST_P(ChainTest, AChangeOnTheWayToTheRootIsSeenAtTheNextStep) {
  Rigidbody2D* body = Ball("body", {0.f, 5.f});
  body->gravityScale = 0.f;
  GameObject* arm = Make("arm", {1.f, 5.f});
  arm->transform().SetParent(&body->transform());
  GameObject* hand = Make("hand", {1.5f, 5.f});
  hand->transform().SetParent(&arm->transform());
  auto* held = hand->AddComponent<CircleCollider2D>();
  held->radius = 0.2f;
  // A collider without a body, under a plain parent: it stands on a static body of its own.
  GameObject* stand = Make("stand", {3.f, -3.f});
  GameObject* post = Make("post", {3.f, -2.f});
  post->transform().SetParent(&stand->transform());
  auto* fixed = post->AddComponent<BoxCollider2D>();
  Steps(5);
  GetParam().change(body->gameObject(), *arm, *hand, *stand);
  Steps(1);
  for (Collider2D* c : {static_cast<Collider2D*>(held), static_cast<Collider2D*>(fixed)}) {
    ASSERT_FALSE(c->fixtures().empty());
    // A circle and a box, turned or not, lie in the middle of their bounding box, so its centre is
    // the shape's place in the world. Index 0 is the only child such shapes have.
    b2AABB box = c->fixtures().front()->GetAABB(0);
    Vec3 at = c->transform().position();
    EXPECT_NEAR((box.lowerBound.x + box.upperBound.x) / 2, at.x, 1e-3f) << c->gameObject().name();
    EXPECT_NEAR((box.lowerBound.y + box.upperBound.y) / 2, at.y, 1e-3f) << c->gameObject().name();
  }
  // Only BodyScaled changes this: the scale of 2 at the top reaches the hand, and the radius
  // becomes 0.4. In the other cases it stays 0.2.
  EXPECT_NEAR(static_cast<b2CircleShape*>(held->fixtures().front()->GetShape())->m_radius,
              0.2f * std::abs(held->transform().lossyScale().x), 1e-4f);
}

// The cases touch the collider's own object, a link in the middle, the object with the
// Rigidbody2D, and a plain parent with no body above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainTest,
    ::testing::Values(ChainCase{"HandMoved", [](GameObject&, GameObject&, GameObject& hand,
                                                GameObject&) { hand.transform().localPosition.x += 0.7f; }},
                      ChainCase{"ArmTurned", [](GameObject&, GameObject& arm, GameObject&,
                                                GameObject&) { arm.transform().localEulerAngles.z = 90.f; }},
                      ChainCase{"BodyScaled",
                                [](GameObject& body, GameObject&, GameObject&, GameObject&) {
                                  // This doubles the circle's radius and also its distance from
                                  // the body, so position and size both have to be worked out
                                  // again.
                                  body.transform().localScale = {2.f, 2.f, 1.f};
                                }},
                      ChainCase{"StandMoved", [](GameObject&, GameObject&, GameObject&,
                                                 GameObject& stand) { stand.transform().localPosition.x += 1.f; }},
                      ChainCase{"StandTurned", [](GameObject&, GameObject&, GameObject&,
                                                  GameObject& stand) { stand.transform().localEulerAngles.z = 30.f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StepSyncTest, AStandaloneColliderPutUnderABodyJoinsIt) {
  Rigidbody2D* ball = Ball("ball", {0.f, 0.f});
  ball->gravityScale = 0.f;
  BoxCollider2D* loose = Wall("loose", {2.f, 0.f}, {1.f, 1.f});
  Steps(3);
  ASSERT_EQ(WallBody(*loose)->GetType(), b2_staticBody);
  loose->transform().SetParent(&ball->transform());
  Steps(1);
  EXPECT_EQ(WallBody(*loose), ball->body());
  // Sharing a body is not enough: the box must also travel. After five steps its bounds are
  // compared with its own transform, which follows the ball as a child.
  ball->SetVelocity({1.f, 0.f});
  Steps(5);
  EXPECT_NEAR(loose->bounds().center.x, loose->transform().position().x, 1e-4f) << "it moves with the ball";
}

// The first 20 steps run without interpolation, so the body has no use for an earlier pose until
// the switch. The first frames after it must already stay within one step, 0.02 units at speed 1.
TEST_F(StepSyncTest, InterpolationSwitchedOnLateDrawsBetweenTheLastTwoSteps) {
  Rigidbody2D* rb = Ball("ball", {0.f, 0.f});
  rb->gravityScale = 0.f;
  rb->SetVelocity({1.f, 0.f});
  Steps(20);
  rb->interpolation = RigidbodyInterpolation2D::Interpolate;
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1, 1.f / 60.f);
    float drawn = rb->transform().position().x;
    float truth = rb->position().x;
    EXPECT_LE(drawn, truth + 1e-5f) << "frame " << frame;
    EXPECT_LT(truth - drawn, 0.02f + 1e-4f) << "frame " << frame;
  }
  rb->interpolation = RigidbodyInterpolation2D::None;
  // One step is enough to drop the drawn lag, and the comparison is exact.
  Steps(1);
  EXPECT_EQ(rb->transform().position().x, rb->position().x) << "drawn where it is once interpolation is off";
}

// The paddle sits right inside the wall from the start. Box2D makes no contact between a kinematic
// and a static body by default, so the log stays empty. Once the flag is set, both sides must be
// told although nothing moved.
TEST_F(StepSyncTest, FullKinematicContactsSwitchedOnLateMeetTheWall) {
  Rigidbody2D* paddle = Ball("paddle", {0.f, -3.f}, 0.5f, RigidbodyType2D::Kinematic);
  Wall("wall", {0.f, -3.f}, {4.f, 1.f});
  Steps(3);
  ASSERT_TRUE(Log().empty());
  paddle->useFullKinematicContacts = true;
  Steps(1);
  EXPECT_EQ(SortedLog(), (std::vector<std::string>{"paddle:CollisionEnter:wall", "wall:CollisionEnter:paddle"}));
}

// The ball's lowest point, -2 - 0.5, meets the wall's top at -3 + 0.5, so they touch from the
// start.
TEST_F(StepSyncTest, ALayerThatNoLongerCollidesEndsTheContactAtTheNextStep) {
  Rigidbody2D* ball = Ball("ball", {0.f, -2.f});
  Wall("wall", {0.f, -3.f}, {4.f, 1.f});
  Steps(10);
  ASSERT_EQ(SortedLog(), (std::vector<std::string>{"ball:CollisionEnter:wall", "wall:CollisionEnter:ball"}));
  // Drops the Enter entries, so that the next check sees only what the layer change causes.
  CallLog().clear();
  // Ignoring the pair does nothing yet, because the ball is not on layer 9. It takes the layer
  // change below to end the contact, with the ball still resting on the wall.
  PhysicsModule::Current()->SetLayerIgnore(9, 0, true);
  ball->gameObject().layer = 9;
  Steps(1);
  EXPECT_EQ(SortedLog(), (std::vector<std::string>{"ball:CollisionExit:wall", "wall:CollisionExit:ball"}));
}

TEST_F(StepSyncTest, CapsuleShapeChangesAreSeenAtTheNextStep) {
  Rigidbody2D* ball = Ball("ball", {0.f, 0.f});
  ball->gravityScale = 0.f;
  auto* capsule = ball->gameObject().AddComponent<CapsuleCollider2D>();
  capsule->size = {0.5f, 2.f};
  Steps(3);
  // Asks for the bounds again on every call, so the same lambda serves before and after the
  // change.
  auto extent = [&] {
    Bounds b = capsule->bounds();
    return Vec2{b.size().x, b.size().y};
  };
  ASSERT_NEAR(extent().y, 2.f, 1e-3f);
  capsule->direction = CapsuleDirection2D::Horizontal;
  // Size and direction change together and turn the upright capsule into a lying one of the same
  // shape: the extents swap from 0.5 by 2 to 2 by 0.5.
  capsule->size = {2.f, 0.5f};
  Steps(1);
  EXPECT_NEAR(extent().x, 2.f, 1e-3f);
  EXPECT_NEAR(extent().y, 0.5f, 1e-3f);
}

}  // namespace
