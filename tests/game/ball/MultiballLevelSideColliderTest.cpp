/*
 * Checks a side pocket that frees stuck small balls. The pocket lists a ball resting in its
 * trigger and runs a timer; past 30 s it enables the area effector, which drives the ball into the
 * mouth, whose trigger reports back to the pocket. The tests follow one ball through that cycle,
 * then destroy one inside the pocket to see that it is dropped from the list.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/Miniballs.h"
#include "game/ball/MultiballLevelSideCollider.h"
#include "game/hazards/OneTrigger.h"
#include "support/EngineFixture.h"

namespace {

// Makes a trigger box, which detects a ball without blocking it, so pocket, push area and mouth
// can overlap.
GameObject* Area(const char* name, Vec2 at, Vec2 size, Transform* parent = nullptr) {
  GameObject* area = GameObject::Create(name);
  if (parent) area->transform().SetParent(parent);
  area->transform().SetPosition(at);
  auto* box = area->AddComponent<BoxCollider2D>();
  box->size = size;
  box->isTrigger = true;
  return area;
}

/// A pocket from x -1 to 1 whose effector pushes to the right; its mouth, the child area from
/// x 0.4 to 0.8, lies inside it. A small ball rests at x -0.5.
class MultiballLevelSideColliderTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* pocketObject = Area("Pocket", {0.f, 0.f}, {2.f, 1.f});
    pocket = pocketObject->AddComponent<MultiballLevelSideCollider>();
    GameObject* push = Area("Push", {0.f, 0.f}, {2.f, 1.f}, &pocketObject->transform());
    push->GetComponent<BoxCollider2D>()->usedByEffector = true;
    effector = push->AddComponent<AreaEffector2D>();
    effector->forceMagnitude = 3.f;
    // Off at the start, so the ball rests until the pocket itself switches the push on.
    effector->SetEnabled(false);
    pocket->Area2d = effector;
    GameObject* mouth = Area("Mouth", {0.6f, 0.f}, {0.4f, 1.f}, &pocketObject->transform());
    // Links the mouth to the pocket; this is how a ball leaving through it gets released.
    mouth->AddComponent<OneTrigger>()->mover = pocket;
    ball = GameObject::Create("Small");
    ball->SetTag("PyramidBalls");
    ball->transform().SetPosition({-0.5f, 0.f});
    ball->AddComponent<Rigidbody2D>()->gravityScale = 0.f;
    ball->AddComponent<CircleCollider2D>()->radius = 0.1f;
  }
  MultiballLevelSideCollider* pocket = nullptr;
  AreaEffector2D* effector = nullptr;
  Ref<GameObject> ball;
};

TEST_F(MultiballLevelSideColliderTest, ASmallBallStuckForItsTimeIsPushedOutAndFreed) {
  Frames(2);
  EXPECT_EQ(pocket->colliderCounter, 1);
  EXPECT_TRUE(pocket->IsListed(*ball));
  Frames(29 * 60);
  EXPECT_FALSE(effector->enabled()) << "29 s: still waiting";
  // Leaves a second of slack, because the timer starts only once the ball has been noticed.
  EXPECT_GT(pocket->ColliderTimer, 28.f);
  // Brings the total to about 30.3 s, just past the limit.
  Frames(75);
  EXPECT_TRUE(effector->enabled()) << "past 30 s the effector pushes";
  EXPECT_EQ(effector->gameObject().layer, MultiballLevelSideCollider::kPushLayer);
  EXPECT_EQ(ball->layer, Miniballs::kSettledLayer);
  EXPECT_TRUE(pocket->IsPushed(*ball));
  // Pushed to the right, the ball leaves through the mouth: back on the default layer, let go.
  for (int i = 0; i < 600 && pocket->colliderCounter > 0; ++i) Frames(1);
  EXPECT_EQ(pocket->colliderCounter, 0);
  EXPECT_EQ(ball->layer, 0);
  EXPECT_FALSE(pocket->IsListed(*ball));
  // Gives the pocket time to notice that it is empty, switch off the effector and reset its timer.
  Frames(2);
  EXPECT_FALSE(effector->enabled());
  EXPECT_EQ(pocket->ColliderTimer, 0.f);
}

TEST_F(MultiballLevelSideColliderTest, ABallSunkInsideThePocketNoLongerCounts) {
  Frames(2);
  ASSERT_EQ(pocket->colliderCounter, 1);
  // Destroyed in place, the ball never crosses the mouth, so the pocket has to drop it by another
  // route.
  Object::Destroy(ball.get());
  Frames(2);
  EXPECT_EQ(pocket->colliderCounter, 0);
  EXPECT_TRUE(pocket->MovedObjects.empty());
  // Longer than the 30 s after which a listed ball would be pushed, so a stale entry would show
  // here.
  Frames(31 * 60);
  EXPECT_FALSE(effector->enabled()) << "an empty pocket never pushes";
}

}  // namespace
