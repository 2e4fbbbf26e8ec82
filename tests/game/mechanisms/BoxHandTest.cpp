#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/GameConditions.h"
#include "game/mechanisms/AutoMagnetObj.h"
#include "game/mechanisms/BoxHand.h"
#include "game/mechanisms/BoxHandBut.h"
#include "game/mechanisms/MoverFixture.h"

namespace {

/// Three of the game's box hands on the left wall, facing right: one carries the ball to its
/// target at (2.2, 3), one pushes it once towards (2.2, 1.6), and one without a target throws it
/// sideways and has a button at (1.8, -4.3). Their gloves rest 0.5 in front of the box and reach
/// 1.5; stand-ins for the ball float in front of them.
class BoxHandTest : public MoverFixture {
 protected:
  void SetUp() override {
    Load("boxhand_table.json");
    Log::TakeRecent();
  }
  static BoxHand* Hand(const char* id) { return Find<BoxHand>(id); }
  /// A resting stand-in of the ball in front of a hand (x -1.0) at its height, in its front area.
  Rigidbody2D* BallInFront(BoxHand* hand) {
    Rigidbody2D* ball = FloatingBall({-1.f, hand->transform().position().y});
    Frames(2);
    return ball;
  }
  static float AngleTo(Vec2 velocity, Vec2 from, Vec2 to) { return Vec2::Angle(velocity, to - from); }
  int punches = 0;
};

TEST_F(BoxHandTest, WithTheDefaultsAPunchExtendsInFiveSecondsHoldsAndRetractsInAboutTwentyFive) {
  BoxHand* hand = Hand("side");
  hand->animTime_speed = 0.2f;
  hand->WaitDelay = 0.5f;
  hand->pushByUser(false);
  EXPECT_TRUE(hand->activated);
  Seconds(4.85f);
  EXPECT_LT(hand->animTimePos, BoxHand::kExtended);
  Seconds(0.2f);
  EXPECT_GE(hand->animTimePos, BoxHand::kExtended) << "extended after 4.95 s";
  EXPECT_GT(hand->InternalanimTime_speed, 0.f) << "holding";
  Seconds(0.5f);
  EXPECT_LT(hand->InternalanimTime_speed, 0.f) << "retracting at a fifth of the speed";
  EXPECT_NEAR(hand->InternalanimTime_speed, -0.04f, 1e-6f);
  Seconds(25.f);
  EXPECT_TRUE(hand->activated);
  Seconds(3.f);
  EXPECT_FALSE(hand->activated) << "at rest again after about 27 s";
  EXPECT_EQ(hand->animTimePos, 0.f);
}

TEST_F(BoxHandTest, ThePartsBlendBetweenTheirRestAndPushedPoses) {
  BoxHand* hand = Hand("carry");
  ASSERT_EQ(hand->AssignedObjectsRuntime.size(), 3u);
  EXPECT_FALSE(hand->AssignedObjectsStateNorm[2]->activeSelf()) << "the poses are hidden";
  EXPECT_FALSE(hand->AssignedObjectsStatePush[2]->activeSelf());
  struct Case {
    float blend, gloveX, springScale;
  };
  for (const Case& c :
       {Case{0.f, -1.7f, 0.16f}, Case{0.5f, -1.2f, 0.555f}, Case{1.f, -0.7f, 0.95f}, Case{3.f, -0.7f, 0.95f}}) {
    hand->animTimePos = c.blend;  // held there: no punch runs
    Frames(3);                    // the glove's body moves at the next physics step
    EXPECT_NEAR(hand->AssignedObjectsRuntime[2]->transform().position().x, c.gloveX, 1e-3f) << c.blend;
    EXPECT_NEAR(hand->AssignedObjectsRuntime[1]->transform().localScale.x, c.springScale, 1e-4f) << c.blend;
    EXPECT_EQ(hand->AssignedObjectsRuntime[1]->transform().localScale.z, 0.f);
  }
}

// The finger rests between the glove's two poses, so it stays near the glove all the punch long.
TEST_F(BoxHandTest, AFingerHeldOnTheHandPunchesOnceAndTheNextTouchPunchesAgain) {
  BoxHand* hand = Hand("side");
  Pointer("down", {-1.2f, -3.f});
  EXPECT_TRUE(hand->activated);
  for (int i = 0; i < 5 * 60; ++i) {
    bool was = hand->activated;
    Frames(1);
    if (!was && hand->activated) ++punches;
  }
  EXPECT_EQ(punches, 0) << "the held finger punched once";
  EXPECT_FALSE(hand->activated);
  Pointer("up", {-1.2f, -3.f});
  Pointer("down", {-1.2f, -3.f});
  EXPECT_TRUE(hand->activated) << "a new touch punches again";
  Pointer("up", {-1.2f, -3.f});
}

TEST_F(BoxHandTest, AFingerFarFromTheGloveDoesNotPunch) {
  Pointer("down", {-0.2f, -3.f});
  Frames(3);
  EXPECT_FALSE(Hand("side")->activated);
  Pointer("up", {-0.2f, -3.f});
}

TEST_F(BoxHandTest, TheButtonGrowsForFingersAndItsReleasePunches) {
  BoxHandBut* button = Find<BoxHandBut>("button");
  EXPECT_NEAR(button->GetComponent<CircleCollider2D>()->radius, 0.6f, 1e-5f);
  Pointer("down", {1.8f, -4.3f});
  EXPECT_FALSE(Hand("side")->activated);
  Pointer("up", {1.8f, -4.3f});
  EXPECT_TRUE(Hand("side")->activated);
}

TEST_F(BoxHandTest, APunchCarriesTheBallAlongTheLineToItsTarget) {
  BoxHand* hand = Hand("carry");
  Rigidbody2D* ball = BallInFront(hand);
  EXPECT_TRUE(hand->collisionAreaPrepared) << "the ball is in front of the glove";
  hand->pushByUser(false);
  for (int i = 0; i < 60 && !hand->HandledBallStateActive; ++i) Frames(1);
  ASSERT_TRUE(hand->HandledBallStateActive) << "the glove met the ball";
  for (int i = 0; i < 120 && hand->HandledBallStateActive; ++i) Frames(1);
  EXPECT_FALSE(hand->HandledBallStateActive);
  EXPECT_LT(AngleTo(ball->velocity(), ball->position(), {2.2f, 3.f}), 10.f) << "let go heading for the target";
  EXPECT_GT(ball->velocity().magnitude(), 4.f) << "at least as fast as PowerSideAdd, nearly";
  EXPECT_NEAR(ball->position().y, 3.f, 0.1f);
  EXPECT_TRUE(AutoMagnetObj::disableAppear) << "a carry holds the automatic magnet off";
}

TEST_F(BoxHandTest, WithoutCarryingAPunchPushesTheBallOnceTowardsTheTarget) {
  BoxHand* hand = Hand("push");
  Rigidbody2D* ball = BallInFront(hand);
  hand->pushByUser(false);
  for (int i = 0; i < 60 && !hand->counterToCollisions; ++i) Frames(1);
  ASSERT_TRUE(hand->counterToCollisions) << "a push settles";
  Seconds(0.1f);
  EXPECT_FALSE(hand->HandledBallStateActive) << "never carried";
  float before = Vec2::Angle(Vec2::right(), Vec2(2.2f, 1.6f) - Vec2(-1.f, 0.f));
  EXPECT_LT(AngleTo(ball->velocity(), ball->position(), {2.2f, 1.6f}), before) << "turned towards the target";
  EXPECT_GT(ball->velocity().y, 0.f);
  Seconds(1.6f);
  EXPECT_FALSE(hand->counterToCollisions) << "settled after 1.5 s";
  EXPECT_FALSE(AutoMagnetObj::disableAppear) << "a push towards a target leaves the automatic magnet alone";
}

TEST_F(BoxHandTest, WithoutATargetAPunchThrowsTheBallSideways) {
  BoxHand* hand = Hand("side");
  Rigidbody2D* ball = BallInFront(hand);
  hand->pushByUser(false);
  for (int i = 0; i < 60 && !hand->counterToCollisions; ++i) Frames(1);
  ASSERT_TRUE(hand->counterToCollisions);
  bool logged = false;
  for (const std::string& line : Log::TakeRecent())
    logged = logged || line.find("RefToTarget == null") != std::string::npos;
  EXPECT_TRUE(logged);
  Seconds(0.1f);
  EXPECT_GT(ball->velocity().x, 1.f) << "thrown the way PowerSideAdd points";
  EXPECT_FALSE(hand->HandledBallStateActive);
  EXPECT_TRUE(AutoMagnetObj::disableAppear) << "the throw holds the automatic magnet off";
}

// In a velocity level each carry is reported, a hit while the target is a velocity target calls
// the win callbacks and stops other carries; two arm contacts within 0.1 s start one carry.
TEST_F(BoxHandTest, ContactsReportToTheVelocityRulesAndCloseContactsCarryOnce) {
  GameConditions::instance()->isVelocityLevel = true;
  BoxHand* hand = Hand("carry");
  int pushes = 0, wins = 0;
  hand->onPushActedCallback.emplace_back([&] { ++pushes; });
  hand->onWinActedCallback.emplace_back([&] { ++wins; });
  // The contacts are made by hand: the ball floats out of the glove's way, as if it had come in front.
  Rigidbody2D* ball = FloatingBall({0.f, 4.5f});
  hand->pushByUser(false);
  Frames(1);
  hand->collisionAreaPrepared = true;
  ASSERT_GT(hand->InternalanimTime_speed, 0.f);
  Collider2D* circle = ball->GetComponent<Collider2D>();
  Collision2D contact(circle, hand->AssignedObjectsRuntime[2]->GetComponent<Collider2D>());
  hand->CollisionEnter2D(contact);
  hand->CollisionEnter2D(contact);
  EXPECT_EQ(pushes, 1) << "the second contact came within 0.1 s";
  EXPECT_EQ(wins, 0) << "its target is no velocity target";

  hand->RefToTarget->SetTag("TargetVelocity");
  for (int i = 0; i < 5 * 60 && (hand->HandledBallStateActive || hand->activated); ++i) Frames(1);
  hand->pushByUser(false);
  Frames(1);
  hand->collisionAreaPrepared = true;
  hand->CollisionEnter2D(contact);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(BoxHand::otherHandActed);
  Frames(3);
  EXPECT_FALSE(BoxHand::otherHandActed) << "cleared by the carry one frame later";
  EXPECT_EQ(pushes, 2) << "which then reports itself";
}

TEST_F(BoxHandTest, AKinematicBallIsLeftAlone) {
  BoxHand* hand = Hand("carry");
  Rigidbody2D* ball = BallInFront(hand);
  ball->SetIsKinematic(true);  // held by the catapult or a prop, or fading out
  hand->pushByUser(false);
  Frames(1);
  Collision2D contact(ball->GetComponent<Collider2D>(), hand->AssignedObjectsRuntime[2]->GetComponent<Collider2D>());
  hand->CollisionEnter2D(contact);
  Frames(2);
  EXPECT_FALSE(hand->StateBodyCollided);
  EXPECT_FALSE(hand->HandledBallStateActive);
  EXPECT_EQ(ball->velocity(), Vec2());
}

}  // namespace
