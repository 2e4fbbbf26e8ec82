/*
 * Drives a wagon and two cars in a loaded scene with simulated touches, direct kicks and counted
 * frames, then reads their positions and public fields. The fixture loads the scene and finds the
 * wagon and the car on the lower rail; the left-running car is looked up in its own test. Most
 * tests start a run, let frames pass until its flags fall, and then check where the object came to
 * rest. The swipe table needs no scene, because it calls a static method.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/mechanisms/CarHelperMover.h"
#include "game/mechanisms/MoverFixture.h"
#include "game/mechanisms/Wagon.h"

namespace {

/// The game's wagon on a rail from (-1.5, 2) towards (1.5, 2.5) (so along x, 3 long), a car from
/// (-1.5, -1) towards (1.2, -1) started by the lever at (-1.5, -3.5), and a car running left from
/// (1.5, 0.5) to (-1.2, 0.5), between walls at x = +-2.5.
class WagonCarTest : public MoverFixture {
 protected:
  void SetUp() override {
    Load("rail_table.json");
    wagon = Find<Wagon>("wagon");
    car = Find<CarHelperMover>("car");
    Log::TakeRecent();
  }
  float WagonX() const { return wagon->transform().position().x; }
  // Turns seconds into frames at 60 a second, so 4 seconds allow at most 240, and leaves early
  // once Started_move falls. Running out of time is not reported here, so callers check the
  // position themselves.
  void UntilStopped(HelperObject* helper, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.f) && helper->Started_move; ++i) Frames(1);
    Frames(3);  // the body's last move reaches the transform at the next physics step
  }
  Wagon* wagon = nullptr;
  CarHelperMover* car = nullptr;
};

TEST(WagonSwipeTest, ASwipeAgainstTheRailSendsTheWagonBack) {
  struct Case {
    Vec3 rail;
    Vec2 release;  // the press is at the origin
    bool back;
  };
  // The expected values follow the sign of the dot product of swipe and rail. Rail (1, 0) with
  // (-1, 0.2) gives -1, so back; a sideways swipe or one of no length gives 0, which counts as
  // forward.
  const Case cases[] = {{{1.f, 0.f, 0.f}, {1.f, 0.f}, false},  {{1.f, 0.f, 0.f}, {-1.f, 0.2f}, true},
                        {{1.f, 0.f, 0.f}, {0.f, 1.f}, false},  {{0.f, -1.f, 0.f}, {0.f, -2.f}, false},
                        {{0.f, -1.f, 0.f}, {0.3f, 2.f}, true}, {{-0.8f, 0.f, 0.f}, {-1.f, 0.f}, false},
                        {{1.f, 0.f, 0.f}, {0.f, 0.f}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Wagon::SwipeGoesBack(c.rail, {0.f, 0.f}, c.release), c.back) << c.release.x << "," << c.release.y;
}

TEST_F(WagonCarTest, TheWagonRunsItsRailBothWaysFasterForAQuickerSwipeAndStaysWhereItStops) {
  // The rail's ends differ by 3 in x and 0.5 in y, so its length is the root of 9 + 0.25.
  EXPECT_NEAR(wagon->PrevSelectPosition, std::sqrt(9.25f), 1e-4f);
  Swipe({-1.5f, 2.f}, {0.f, 2.f}, 3);  // 1.5 along the rail within a few frames
  EXPECT_TRUE(wagon->Started_move);
  // The press point is read a frame after the press, once the finger has begun to move.
  EXPECT_GT(wagon->AddiveMoveSpeed, 1.5f) << "a quick swipe";
  bool logged = false;
  for (const std::string& line : Log::TakeRecent()) logged = logged || line == "Wagon: clicked!";
  EXPECT_TRUE(logged);
  UntilStopped(wagon, 4.f);
  EXPECT_NEAR(WagonX(), 1.5f, 1e-3f) << "the end of the rail";
  Seconds(3.f);
  EXPECT_NEAR(WagonX(), 1.5f, 1e-3f) << "a wagon never goes home by itself";

  Swipe({1.5f, 2.f}, {1.2f, 2.f}, 12);  // short and slow, against the rail
  EXPECT_TRUE(wagon->backwards_move);
  EXPECT_LT(wagon->AddiveMoveSpeed, 1.2f);
  UntilStopped(wagon, 6.f);
  EXPECT_NEAR(WagonX(), -1.5f, 1e-3f) << "back at the start";
}

TEST_F(WagonCarTest, ATapStopsAMovingWagonAndTheNextSwipeForwardTakesTheWholeRail) {
  Swipe({-1.5f, 2.f}, {-1.f, 2.f}, 10);
  Seconds(1.f);
  ASSERT_TRUE(wagon->Started_move);
  // The wagon is still moving, so its position is read just before the tap; an older one could
  // miss it.
  Vec2 at = wagon->transform().position();
  Tap(at);
  Frames(3);
  EXPECT_FALSE(wagon->Started_move);
  float stoppedAt = WagonX();
  EXPECT_LT(stoppedAt, 1.f);
  Seconds(1.f);
  EXPECT_NEAR(WagonX(), stoppedAt, 1e-3f) << "it stays where the tap stopped it";
  Swipe({stoppedAt, 2.f}, {stoppedAt + 0.5f, 2.f}, 10);
  EXPECT_NEAR(wagon->selectedMovePosition, wagon->PrevSelectPosition, 1e-5f);
  UntilStopped(wagon, 6.f);
  EXPECT_NEAR(WagonX(), 1.5f, 1e-3f);
}

TEST_F(WagonCarTest, AWagonIgnoresTouchesWhileTheGameIsStopped) {
  GameMenu::instance()->gameActive = false;
  Swipe({-1.5f, 2.f}, {0.f, 2.f}, 3);
  Seconds(0.5f);
  EXPECT_FALSE(wagon->Started_move);
  EXPECT_NEAR(WagonX(), -1.5f, 1e-4f);
}

TEST_F(WagonCarTest, TheLeverStartsTheCarWhoseBodyFollowsItsAnchorToTheEndAndHome) {
  Rigidbody2D* body = car->BallRigidBody.get();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic()) << "parked";
  EXPECT_EQ(body->transform().parent(), nullptr) << "the body moves on its own";
  Tap({-1.5f, -3.5f});
  Seconds(0.5f);
  EXPECT_TRUE(car->Started_move);
  EXPECT_TRUE(car->forceRunning);
  EXPECT_FALSE(body->isKinematic()) << "pulled as a dynamic body";
  EXPECT_NEAR(car->targetPos, 1.2f, 0.05f) << "the destination, from where the anchor was when the pull began";
  EXPECT_GT(body->position().x, -1.2f);
  EXPECT_NEAR(body->position().y, -1.f, 1e-3f) << "it keeps to its rail";
  // The pull may pause whenever the swinging body slows down, and starts again while the anchor moves.
  for (int i = 0; i < 6 * 60 && (car->Started_move || car->forceRunning); ++i) Frames(1);
  EXPECT_FALSE(car->forceRunning);
  EXPECT_TRUE(body->isKinematic()) << "stopped";
  EXPECT_GT(body->position().x, 1.f);
  for (int i = 0; i < 4 * 60 && car->currentMovePosition > 0.f; ++i) Frames(1);
  Frames(2);
  EXPECT_NEAR(car->transform().position().x, -1.5f, 1e-4f) << "two seconds after the run the anchor is home";
  EXPECT_NEAR(body->position().x, -1.5f, 1e-4f) << "with the body";
}

TEST_F(WagonCarTest, ACarRunningLeftStopsAtItsDestinationToo) {
  CarHelperMover* left = Find<CarHelperMover>("leftCar");
  Rigidbody2D* body = left->BallRigidBody.get();
  left->KickActivateThis();
  // Gives the kick time to raise the flags; with both still false the loop below would end at
  // once.
  Frames(2);
  for (int i = 0; i < 6 * 60 && (left->Started_move || left->forceRunning); ++i) Frames(1);
  EXPECT_FALSE(left->forceRunning);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_LT(body->position().x, -0.8f);
}

TEST_F(WagonCarTest, TheBallHittingTheCarCancelsThePullAndThrowsItBack) {
  Rigidbody2D* body = car->BallRigidBody.get();
  car->KickActivateThis();
  Seconds(0.6f);
  float vx = body->velocity().x;
  ASSERT_GT(vx, 0.f);
  Rigidbody2D* ball = FloatingBall({0.f, 3.5f});
  // The contact is built by hand and passed straight to the handler, so the ball can float well
  // away from the car and the result doesn't depend on physics timing.
  Collision2D hit(ball->GetComponent<Collider2D>(), body->GetComponent<Collider2D>());
  car->CollisionEnter2D(hit);
  EXPECT_TRUE(car->move_cancelled);
  EXPECT_NEAR(body->velocity().x, -vx, 1e-4f);
  EXPECT_EQ(body->velocity().y, 0.f);
  bool logged = false;
  for (const std::string& line : Log::TakeRecent()) logged = logged || line == "CarObject: collided with ball";
  EXPECT_TRUE(logged);
  // A pull still at work would turn the speed positive again within this time.
  Seconds(0.3f);
  EXPECT_LT(body->velocity().x, 0.f) << "no longer pulled after the anchor";
  // Lets the anchor get home first, so that the next kick begins a fresh run.
  for (int i = 0; i < 8 * 60 && car->currentMovePosition > 0.f; ++i) Frames(1);
  car->KickActivateThis();
  EXPECT_FALSE(car->move_cancelled) << "the next kick starts a new run";
}

}  // namespace
