#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/ManipulatedBall.h"
#include "game/holes/BaseHoleObject.h"
#include "support/EngineFixture.h"

namespace {

/// Keeps a body where it was put, moving at a fixed velocity: the pull neither moves it nor turns it.
class HeldBody final : public Component {
 public:
  Vec2 at;
  Vec2 velocity;
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody2D>();
    body->SetPosition(at);
    body->SetVelocity(velocity);
  }
};
HOLESHOT_COMPONENT(HeldBody);

/// A bad hole at the origin with a pull area of radius 3 (force -10), its inner area of radius
/// 0.45, its waves and its icon. With the default values the first pull period runs from 5.5 s to
/// 10.5 s after the first frame, the next waves start at 12 s.
class HolePullAreaTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/pull_hole.json",
                                LoadSceneMode::Single));
    hole = ObjectPaths::FindById("hole")->GetComponent<BaseHoleObject>();
    area = hole->AreaGameOver.get();
  }
  void TearDown() override { EngineFixture::TearDown(); }
  /// Runs frames until the scaled clock has passed t seconds since the first frame.
  void RunUntil(float t) {
    if (start < 0.f) {
      Frames(1);
      start = Time::time;
    }
    while (Time::time - start < t) Frames(1);
  }
  /// A ball without gravity held at a point with a velocity; tagged as the player's ball.
  static GameObject* HeldBall(const std::string& name, Vec2 at, Vec2 velocity, const std::string& tag,
                              float drag = 0.3f) {
    GameObject* ball = GameObject::Create(name);
    ball->SetTag(tag);
    ball->transform().SetPosition(at);
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->gravityScale = 0.f;
    body->drag = drag;
    ball->AddComponent<CircleCollider2D>()->radius = 0.1f;
    auto* held = ball->AddComponent<HeldBody>();
    held->at = at;
    held->velocity = velocity;
    return ball;
  }
  bool Waves() const { return ObjectPaths::FindById("waves")->activeSelf(); }
  bool Icon() const { return ObjectPaths::FindById("icon")->activeSelf(); }

  BaseHoleObject* hole = nullptr;
  PointEffector2D* area = nullptr;
  float start = -1.f;
};

TEST_F(HolePullAreaTest, TheCycleWarnsPullsAndRests) {
  struct Phase {
    float t;
    bool waves, active;
  };
  const std::vector<Phase> phases{
      {1.f, false, false},  {3.4f, false, false},  {3.6f, true, false},   {5.4f, true, false},  {5.6f, false, true},
      {10.4f, false, true}, {10.6f, false, false}, {11.9f, false, false}, {12.1f, true, false}, {14.1f, false, true}};
  for (const Phase& phase : phases) {
    RunUntil(phase.t);
    SCOPED_TRACE("at " + std::to_string(phase.t) + " s");
    EXPECT_EQ(Waves(), phase.waves);
    EXPECT_EQ(Icon(), phase.active);
    EXPECT_EQ(hole->enableEffectorGameover, phase.active);
    EXPECT_EQ(area->enabled(), phase.active) << "a game-over hole's area pulls through its periods only";
  }
}

TEST_F(HolePullAreaTest, TheForceStepsDownEveryTenthOfASecondAndComesBack) {
  std::vector<float> steps;
  RunUntil(5.4f);
  while (Time::time - start < 10.7f) {
    Frames(1);
    if (hole->enableEffectorGameover && (steps.empty() || steps.back() != area->forceMagnitude))
      steps.push_back(area->forceMagnitude);
  }
  ASSERT_EQ(steps.size(), 50u);
  for (int i : {0, 1, 25, 49}) EXPECT_FLOAT_EQ(steps[static_cast<std::size_t>(i)], -10.f * (1.f - i / 50.f)) << i;
  EXPECT_FLOAT_EQ(area->forceMagnitude, -10.f) << "the force is restored after the period";
}

TEST_F(HolePullAreaTest, ABallCirclingNearTheHoleIsDampedWhileThePullLasts) {
  struct Case {
    const char* what;
    Vec2 velocity;
    float circleRadius;
    float drag;
  };
  // The ball sits 2 units right of the hole: the hole lies in direction (-1, 0). Its own drag is
  // 0.3; the drag given is 1.9 + (0.3 - 1.9) d for d, the share of its motion towards the hole.
  const std::vector<Case> cases{
      {"going round the hole", {-0.02f, 0.9998f}, 4.8f, 1.9f - 1.6f * 0.02f},
      {"half turned to the hole", {-0.5f, 0.8660254f}, 4.8f, 1.9f - 1.6f * 0.5f},
      {"heading straight in", {-1.f, 0.f}, 4.8f, 0.3f},
      {"heading away", {1.f, 0.f}, 4.8f, 0.3f},
      {"going round, outside the circle radius", {-0.02f, 0.9998f}, 1.5f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    start = -1.f;
    area->forceMagnitude = 0.f;
    hole->Cicre_radius = c.circleRadius;
    Ref<GameObject> ball = HeldBall("Ball", {2.f, 0.f}, c.velocity, "PlayerBall");
    RunUntil(1.f);
    EXPECT_EQ(hole->MagnetHoleTargetCollisionObject.get(), ball.get()) << "the pull area is a child area";
    EXPECT_FALSE(hole->EffectorTriggerAreaActivated) << "not in the inner area";
    auto* body = ball->GetComponent<Rigidbody2D>();
    RunUntil(8.f);
    EXPECT_NEAR(body->drag, c.drag, 0.03f);
    RunUntil(10.8f);
    EXPECT_FLOAT_EQ(body->drag, 0.3f) << "the ball's own drag after the period";
  }
}

TEST_F(HolePullAreaTest, AClosableAreaPullsOnlyForABallInTheHoleWithNoBigBallInIt) {
  struct Case {
    const char* what;
    Vec2 playerBall;
    bool bigBallInHole;
    bool destroyBigBall;
    bool rollBigBallOut;
    bool pulls;
  };
  const std::vector<Case> cases{
      {"ball in the inner area", {0.3f, 0.f}, false, false, false, true},
      {"ball only in the outer area", {2.f, 0.f}, false, false, false, false},
      {"big ball lying in the hole", {0.3f, 0.f}, true, false, false, false},
      {"big ball gone before the pull", {0.3f, 0.f}, true, true, false, true},
      {"big ball rolled out before the pull", {0.3f, 0.f}, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    start = -1.f;
    area->forceMagnitude = 0.f;
    hole->canBeClosedByBall = true;
    Ref<GameObject> bigBall;
    if (c.bigBallInHole) {
      bigBall = HeldBall("BigBall", {-0.2f, 0.f}, {}, "Untagged");
      // A placed big ball: its picture shows.
      bigBall->AddComponent<ManipulatedBall>()->sprite = bigBall->AddComponent<SpriteRenderer>();
      RunUntil(0.5f);
      EXPECT_EQ(hole->ColidedBalls.size(), 1u);
    }
    HeldBall("Ball", c.playerBall, {}, "PlayerBall");
    RunUntil(1.f);
    EXPECT_EQ(hole->EnableTriggerdEffectorArea, !c.bigBallInHole);
    if (c.destroyBigBall) {
      Object::Destroy(bigBall.get());
      Frames(3);
      EXPECT_TRUE(hole->EnableTriggerdEffectorArea) << "the watcher drops the destroyed ball";
      EXPECT_TRUE(hole->ColidedBalls.empty());
    }
    if (c.rollBigBallOut) {
      bigBall->GetComponent<HeldBody>()->at = {-2.f, 2.f};
      Frames(3);
      EXPECT_TRUE(hole->ColidedBalls.empty()) << "it left the inner area";
      EXPECT_TRUE(hole->EnableTriggerdEffectorArea);
    }
    RunUntil(7.f);
    EXPECT_TRUE(hole->enableEffectorGameover);
    EXPECT_EQ(area->enabled(), c.pulls);
    RunUntil(10.8f);
    EXPECT_FALSE(area->enabled()) << "off again after the period";
  }
}

}  // namespace
