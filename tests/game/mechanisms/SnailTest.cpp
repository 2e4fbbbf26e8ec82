#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/Ball.h"
#include "game/hazards/BarrelObject.h"
#include "game/mechanisms/MoverFixture.h"
#include "game/mechanisms/MoverPlaceHelper.h"
#include "game/mechanisms/Mover_animator.h"
#include "game/mechanisms/Mover_object.h"

namespace {

/// The game's snail between two walls at x = -2.5 and 2.5: it rests at (0.8, 1.5), with more room
/// to its left. The placing field covers y from -2 to 0, with a block in it at (1.6, -0.6) and a
/// fire at the height -1.6 beside it; a snail that moves only up and down rests at (-1, 3.5).
/// The ball waits in its catapult at the bottom.
class SnailTest : public MoverFixture {
 protected:
  void SetUp() override {
    Load("snail_table.json");
    snail = Find<Mover_object>("snail");
    Seconds(2.f);  // the input reader counts the first two seconds of a run as busy with another action
  }
  bool Hidden() const { return snail->AnimationUse->HiddingSnailAnimaCheck(); }
  float X() const { return snail->transform().position().x; }
  Vec2 Position() const { return snail->transform().position(); }
  /// Picks the snail up, carries it to `to` and lets go there.
  void Carry(Mover_object* which, Vec2 to) {
    Vec2 from = which->transform().position();
    Pointer("down", from);
    Frames(2);
    for (int i = 1; i <= 10; ++i) Pointer("move", Vec2::Lerp(from, to, i / 10.f));
    Pointer("up", to);
  }

  Mover_object* snail = nullptr;
};

// At rest the snail keeps taking pauses between crawls (1 to 5 s), so it reacts within a few seconds.
TEST_F(SnailTest, ALaunchSendsItTowardsTheRoomierSideUpToTheWallAndItComesBack) {
  Seconds(0.2f);
  EXPECT_LT(snail->transform().localScale.x, 0.f) << "standing still it faces as if it moved right";
  GameManager::GameBallPushStarted = true;
  for (int i = 0; i < 7 * 60 && !snail->Started_move; ++i) Frames(1);
  Seconds(0.3f);
  EXPECT_TRUE(snail->Started_move);
  EXPECT_LT(X(), 0.8f) << "more room on the left";
  EXPECT_GT(snail->transform().localScale.x, 0.f) << "facing its way";
  float bound = snail->LeftMovebound;
  EXPECT_NEAR(bound, 0.8f - 1.1f * 0.43f + 2.5f, 0.02f);
  for (int i = 0; i < 8 * 60 && snail->Started_move; ++i) Frames(1);
  Frames(3);  // the body's last move reaches the transform at the next physics step
  EXPECT_NEAR(X(), 0.8f - bound, 1e-3f) << "it stops short of the wall";
  GameManager::GameBallPushStarted = false;
  for (int i = 0; i < 15 * 60 && !(snail->Started_move && snail->backwards_move); ++i) Frames(1);
  EXPECT_TRUE(snail->backwards_move) << "after its pause it crawls back";
  for (int i = 0; i < 8 * 60 && snail->Started_move; ++i) Frames(1);
  Frames(3);
  EXPECT_NEAR(X(), 0.8f, 1e-3f);
}

TEST_F(SnailTest, ABallAtItsHeightSendsItTowardsTheBallsSide) {
  Rigidbody2D* ball = Object::FindObjectOfType<Ball>()->rb.get();
  ball->SetPosition({2.2f, 1.6f});
  for (int i = 0; i < 7 * 60 && !snail->Started_move; ++i) Frames(1);
  Seconds(0.3f);
  EXPECT_TRUE(snail->Started_move);
  EXPECT_GT(X(), 0.8f) << "towards the ball, though the left has more room";
}

TEST_F(SnailTest, AHitHidesItForFiveSecondsAndLateHitsAddTwoSecondsUpToFour) {
  snail->HitByBall(true);
  Frames(1);
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(snail->SnailHidden);
  Seconds(4.5f);
  for (int i = 0; i < 3; ++i) snail->HitByBall(true);  // hidden already: each hit adds 2 s, kept within 4
  Frames(1);
  EXPECT_LE(snail->additionalHiddingTimer, Mover_object::kMaxExtraHiding);
  Seconds(1.f);
  EXPECT_TRUE(snail->SnailHidden) << "past 5 s, the extra time holds it";
  Seconds(3.5f);
  EXPECT_FALSE(snail->SnailHidden) << "never more than 4 s of extra time";
  EXPECT_FALSE(snail->Started_move);
  EXPECT_NEAR(X(), 0.8f, 1e-4f) << "a hidden snail does not move";
}

TEST_F(SnailTest, TheSpaceKeyHidesItLikeAHit) {
  runner->Execute(R"({"cmd":"key","key":"space","down":true})");
  Frames(1);
  runner->Execute(R"({"cmd":"key","key":"space","down":false})");
  Frames(1);
  EXPECT_TRUE(snail->SnailHidden);
  EXPECT_TRUE(Hidden());
}

struct PlacingCase {
  const char* name;
  Vec2 to;
  Vec2 expected;  // where it rests a second after the release
  bool placed;    // put down where it was let go (otherwise back where it was picked up)
};

class SnailPlacingTest : public SnailTest, public ::testing::WithParamInterface<PlacingCase> {};

TEST_P(SnailPlacingTest, ItIsPutDownOnlyInsideTheFieldOnAFreeSpot) {
  const PlacingCase& c = GetParam();
  Carry(snail, c.to);
  Seconds(1.f);
  EXPECT_FALSE(snail->mouseDraggingSnail);
  EXPECT_FALSE(Mover_object::otherSnailMoving);
  EXPECT_NEAR(Position().x, c.expected.x, 1e-3f);
  EXPECT_NEAR(Position().y, c.expected.y, 1e-3f);
  EXPECT_NEAR(snail->PrevTransformVec.x, c.expected.x, 1e-3f) << "its crawls are measured from there";
  EXPECT_FALSE(snail->rbMask->isTrigger) << "solid again";
}

INSTANTIATE_TEST_SUITE_P(Places, SnailPlacingTest,
                         ::testing::Values(PlacingCase{"freeInTheField", {-1.f, -0.8f}, {-1.f, -0.8f}, true},
                                           PlacingCase{"outsideTheField", {-1.f, 2.5f}, {0.8f, 1.5f}, false},
                                           PlacingCase{"onTheBlock", {1.6f, -0.6f}, {0.8f, 1.5f}, false}),
                         [](const ::testing::TestParamInfo<PlacingCase>& info) { return info.param.name; });

TEST_F(SnailTest, AtTheHeightOfAFireItStaysInHandUntilMovedToAFreeHeight) {
  Carry(snail, {0.f, -1.5f});
  Seconds(1.f);
  EXPECT_TRUE(snail->mouseDraggingSnail) << "the fire burns at that height";
  EXPECT_TRUE(snail->rbMask->isTrigger);
  Pointer("move", {0.f, -0.6f});
  Seconds(0.5f);
  EXPECT_FALSE(snail->mouseDraggingSnail);
  EXPECT_NEAR(Position().y, -0.6f, 1e-3f);
}

TEST_F(SnailTest, AtTheHeightOfAGateColumnItStaysInHandOnlyWhenTheColumnsCount) {
  for (bool columnsCount : {false, true}) {
    SCOPED_TRACE(columnsCount ? "the columns count" : "the columns do not count");
    snail->disablePlaceInColumns = columnsCount;
    Carry(snail, {columnsCount ? -1.6f : -1.f, -0.1f});
    Seconds(1.f);
    EXPECT_EQ(snail->mouseDraggingSnail, columnsCount) << "a gate column stands at that height";
    if (columnsCount) {
      Pointer("move", {-1.f, -0.9f});
      Seconds(0.5f);
      EXPECT_FALSE(snail->mouseDraggingSnail);
      EXPECT_NEAR(Position().y, -0.9f, 1e-3f);
    }
  }
}

TEST_F(SnailTest, OnlyOneSnailIsCarriedAtATimeAndAnUprightOneKeepsItsX) {
  Mover_object* upright = Find<Mover_object>("upright");
  Pointer("down", Position());
  Frames(2);
  EXPECT_TRUE(Mover_object::otherSnailMoving);
  EXPECT_TRUE(snail->mouseDraggingSnail);
  upright->OnMouseDown();
  Frames(2);
  EXPECT_TRUE(Mover_object::otherSnailMoving);
  EXPECT_FALSE(upright->mouseDraggingSnail) << "one snail at a time";
  Pointer("move", {-1.f, -0.3f});
  Pointer("up", {-1.f, -0.3f});
  Seconds(1.f);

  Carry(upright, {1.f, -1.f});
  Seconds(1.f);
  EXPECT_FALSE(upright->mouseDraggingSnail);
  EXPECT_NEAR(upright->transform().position().x, -1.f, 1e-4f) << "it only follows the finger up and down";
  EXPECT_NEAR(upright->transform().position().y, -1.f, 1e-3f);
}

TEST_F(SnailTest, ThePlaceTestFindsWhatBlocksTheSpot) {
  MoverPlaceHelper* test = snail->instatiatedPlaceHelper.get();
  ASSERT_NE(test, nullptr);
  ASSERT_NE(snail->instatiatedSelectHelper.get(), nullptr);
  EXPECT_EQ(snail->instatiatedSelectHelper->gameObject().layer, MoverPlaceHelper::kTouchTargetLayer);
  Pointer("down", Position());
  Seconds(0.2f);  // the carried snail follows the finger from a tenth of a second after the press
  Pointer("move", {1.6f, -0.6f});
  Seconds(0.1f);
  EXPECT_FALSE(test->IsEnablePlacing()) << "on the block";
  Pointer("move", {-1.f, -0.8f});
  Seconds(0.1f);
  EXPECT_TRUE(test->IsEnablePlacing());
  Pointer("up", {-1.f, -0.8f});
}

}  // namespace

namespace {

// A snail just below a barrel is drawn in front of it; away from it, back where its prefab draws it.
TEST_F(SnailTest, ASnailBelowABarrelIsDrawnInFrontOfIt) {
  SpriteRenderer* sprite = snail->Sr.get();
  ASSERT_TRUE(sprite);
  const std::string layer = sprite->sortingLayerName;
  const int order = sprite->sortingOrder;
  struct Case {
    const char* what;
    Vec2 barrel;
    bool inFront;
  };
  const Case cases[] = {
      {"above and near", {0.8f, 3.5f}, true},
      {"above but too far", {0.8f, 4.1f}, false},
      {"below", {0.8f, 0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* barrel = GameObject::Create("Barrel");
    barrel->transform().SetPosition(c.barrel);
    snail->AllBarels = {barrel->AddComponent<BarrelObject>()};
    Frames(1);
    EXPECT_EQ(sprite->sortingLayerName, c.inFront ? "GameObjects" : layer);
    EXPECT_EQ(sprite->sortingOrder, c.inFront ? 2 : order);
    Object::Destroy(barrel);
    Frames(1);
  }
}

}  // namespace
