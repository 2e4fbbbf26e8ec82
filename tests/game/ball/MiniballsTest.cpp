/*
 * Drives small balls through real physics steps and checks when they bend towards a hole, settle
 * or keep falling. The helpers build tagged bodies and holes; a test then sets a velocity or lets
 * gravity act, runs frames and reads back velocity, layer, gravity and drag. Settling shows in
 * several of these values, which do not change at the same moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/Miniballs.h"
#include "game/holes/BaseHoleObject.h"
#include "support/EngineFixture.h"

namespace {

class MiniballsTest : public EngineFixture {
 protected:
  // Builds a round body that floats unless given gravity. With radius 0.25, two such balls touch
  // when their centres are 0.5 apart.
  static GameObject* Body(const std::string& name, const std::string& tag, Vec2 at, float gravity = 0.f,
                          Transform* parent = nullptr) {
    GameObject* ball = GameObject::Create(name);
    if (parent) ball->transform().SetParent(parent);
    ball->SetTag(tag);
    ball->transform().SetPosition(at);
    ball->AddComponent<Rigidbody2D>()->gravityScale = gravity;
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
    return ball;
  }
  // Hands the component its body explicitly. With an inactive parent the ball stays asleep, so a
  // test can still set fields before it wakes.
  static Miniballs* SmallBall(Vec2 at, float gravity = 0.f, Transform* parent = nullptr) {
    GameObject* ball = Body("Small", "PyramidBalls", at, gravity, parent);
    auto* small = ball->AddComponent<Miniballs>();
    small->rb = ball->GetComponent<Rigidbody2D>();
    return small;
  }
  static void Hole(Vec2 at) {
    GameObject* hole = GameObject::Create("Hole");
    hole->transform().SetPosition(at);
    hole->AddComponent<BaseHoleObject>()->_type = PointTargetType::_10pt;
  }
};

// The player's ball starts 1.5 below and touches after 1 unit; at 6 units a second that takes
// about 10 frames, so 20 frames cover the hit and the flight after it.
TEST_F(MiniballsTest, AHitSmallBallIsNudgedTowardsANearHole) {
  struct Case {
    const char* what;
    Vec2 hole;
    bool nudged;
  };
  // The player's ball comes from below and knocks the small ball up; a hole to its right bends it.
  const std::vector<Case> cases{
      {"hole 3 units aside", {3.f, 0.f}, true},
      {"hole 5 units aside, beyond twice the near radius", {5.f, 0.f}, false},
      {"hole behind the player's ball", {0.f, -3.f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Hole(c.hole);
    Miniballs* small = SmallBall({0.f, 0.f});
    GameObject* player = Body("Ball", "PlayerBall", {0.f, -1.5f});
    Frames(1);
    player->GetComponent<Rigidbody2D>()->SetVelocity({0.f, 6.f});
    Frames(20);
    Vec2 v = small->rb->velocity();
    EXPECT_GT(v.magnitude(), 1.f) << "the small ball was hit";
    // A sideways share above half the speed means a turn of more than 30 degrees from straight up,
    // far more than a slightly off-centre contact would give.
    if (c.nudged)
      EXPECT_GT(v.x, 0.5f * v.magnitude()) << "turned well towards the hole";
    else
      EXPECT_NEAR(v.x, 0.f, 0.05f) << "flies on as hit";
    // Holds for the cases without a nudge too: a hit brings the drag within these 20 frames,
    // without the two-second wait of a thrown ball.
    EXPECT_FLOAT_EQ(small->rb->drag, Miniballs::kSettledDrag);
  }
}

TEST_F(MiniballsTest, ThrownUpSmallBallsSettle) {
  struct Case {
    const char* what;
    Vec2 throwSpeed;
    bool dummy;
    int layer;
    float gravity;
  };
  // The first two cases share a speed of 3 and differ only in direction, so speed alone does not
  // settle a ball. The third shows that 1.5 upwards is too slow.
  const std::vector<Case> cases{
      {"thrown up fast", {0.f, 3.f}, false, Miniballs::kSettledLayer, 0.f},
      {"rolling sideways", {3.f, 0.f}, false, 0, 1.f},
      {"thrown up slowly", {0.f, 1.5f}, false, 0, 1.f},
      {"a dummy floats from the start", {0.f, 0.f}, true, 0, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Made inactive and woken with its designer values set, as a scene load does.
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    Miniballs* small = SmallBall({0.f, 0.f}, 1.f, &holder->transform());
    small->isDummy = c.dummy;
    holder->SetActive(true);
    Frames(1);
    small->rb->SetVelocity(c.throwSpeed);
    Frames(2);
    EXPECT_EQ(small->gameObject().layer, c.layer);
    // The ball was built with gravity 1, so a 0 here was set by the component.
    EXPECT_EQ(small->rb->gravityScale, c.gravity);
    // A dummy stays on layer 0 yet still gets the drag, so the layer alone cannot tell who
    // settles.
    bool settles = c.dummy || c.layer == Miniballs::kSettledLayer;
    // At 60 frames a second this check falls about 1 s after the throw and the next one about 2.4
    // s after it, on either side of the two-second wait.
    Frames(60);
    EXPECT_EQ(small->rb->drag, 0.f) << "the drag waits two seconds";
    Frames(80);
    EXPECT_FLOAT_EQ(small->rb->drag, settles ? Miniballs::kSettledDrag : 0.f);
  }
}

// The ground's top is at -0.9, so the ball lands with its centre near -0.65. The ignored pair is
// checked separately from the layer, since it concerns just these two colliders.
TEST_F(MiniballsTest, ASmallBallLandingOnThePyramidGroundSettlesAndPassesThroughIt) {
  GameObject* ground = GameObject::Create("Ground");
  ground->SetTag("PyramidGround");
  ground->transform().SetPosition({0.f, -1.f});
  ground->AddComponent<BoxCollider2D>()->size = {4.f, 0.2f};
  Miniballs* small = SmallBall({0.f, 0.f}, 1.f);
  Frames(60);
  EXPECT_EQ(small->gameObject().layer, Miniballs::kSettledLayer);
  EXPECT_EQ(small->rb->gravityScale, 0.f);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(small->GetComponent<Collider2D>(), ground->GetComponent<Collider2D>()));
}

}  // namespace
