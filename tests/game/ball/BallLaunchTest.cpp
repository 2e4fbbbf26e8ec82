/*
 * Plays the ball as a player would: pointer commands press, drag and release it, frames are
 * stepped in between, and the tests then read the ball, its body, the static flags of GameManager
 * and the recorded stats. A launch takes a press on the ball, optional moves and a release, all
 * while the HUD screen is showing. The expected positions are worked out from the hook at (0,
 * -2.5) and a maximum pull of 2. That maximum is a static of Ball, shared by the tests in the
 * process, so its value outlives a single scene.
 */
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "game/ball/BallFixture.h"

namespace {

struct PullCase {
  const char* name;
  Vec2 finger;    // where the finger is moved to, pressed on the ball at the hook
  Vec2 expected;  // where the ball is held
  float strech;   // percentStartedStrech
};

TEST_F(BallFixture, PressPutsTheBallOnTheHookAndHoldsIt) {
  // The press lands slightly off the ball's centre, so a lost offset would show up; a press
  // exactly on the hook could not tell the difference.
  Pointer("down", hookPosition + Vec2{0.05f, -0.05f});
  Frames(1);
  Ball* b = ball();
  EXPECT_TRUE(b->isPressed);
  EXPECT_TRUE(GameManager::Ball_user_manipulation);
  EXPECT_TRUE(b->ArrowDisplay->activeSelf());
  EXPECT_TRUE(b->rb->isKinematic());
  EXPECT_NEAR(Vec2::Distance(b->TouchUserOffset, {0.05f, -0.05f}), 0.f, 1e-3f)
      << "the finger's offset from the ball is kept, so the ball does not jump to the finger";
}

TEST_F(BallFixture, PullFollowsTheFingerWithinTheMaximumPull) {
  // Pulls longer than 2 are shortened along their own direction. The finger at (3, -5.5) is (3,
  // -3) from the hook; scaled to length 2 that is (1.41421, -1.41421), which puts the ball at
  // (1.41421, -3.91421). The last number is the held distance divided by 2, so a pull of 1 gives
  // 0.5.
  const PullCase cases[] = {
      {"half pull straight down", {0.f, -3.5f}, {0.f, -3.5f}, 0.5f},
      {"beyond the maximum: on the circle", {0.f, -6.f}, {0.f, -4.5f}, 1.f},
      {"diagonal beyond the maximum", {3.f, -5.5f}, {1.41421f, -3.91421f}, 1.f},
      {"sideways within reach", {-1.f, -2.5f}, {-1.f, -2.5f}, 0.5f},
  };
  for (const PullCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the engine and scene so that the next pull starts from an untouched ball. The
    // framework has already run SetUp once and will run TearDown after the body, so this order
    // leaves one live scene at the end.
    TearDown();
    SetUp();
    Pull(c.finger);
    EXPECT_NEAR(ballPosition().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(ballPosition().y, c.expected.y, 1e-3f);
    EXPECT_NEAR(stats()->percentStartedStrech, c.strech, 1e-3f);
    EXPECT_LE(Vec2::Distance(ballPosition(), hookPosition), Ball::maxDragDistance + 1e-4f);
    Vec2 pull = Mathf::Unit(c.expected - hookPosition);
    float arrow = ball()->ArrowDisplay->transform().localRotation();
    // The arrow points down its pull at rotation 0: straight down is -90 degrees plus 90. A pull
    // to the left gives 180 + 90 = 270, and since the numbers are compared without wrapping, -90
    // would not match.
    EXPECT_NEAR(arrow, (std::atan2(pull.y, pull.x) + Mathf::PI / 2.f) * Mathf::Rad2Deg, 1e-2f);
  }
}

TEST_F(BallFixture, FullPullLaunchesAtAPlayableSpeedTowardsTheHook) {
  Pull({0.f, -6.f});
  Release({0.f, -6.f});
  Ball* b = ball();
  EXPECT_TRUE(b->isPushed);
  EXPECT_FALSE(b->isPressed);
  EXPECT_FALSE(GameManager::Ball_user_manipulation);
  EXPECT_TRUE(GameManager::GameBallPushStarted);
  EXPECT_FALSE(b->ArrowDisplay->activeSelf());
  EXPECT_FALSE(b->rb->isKinematic());
  // The collider is picked by index, so this relies on the press collider being the second
  // CircleCollider2D on the ball.
  EXPECT_FALSE(b->gameObject().GetComponents<CircleCollider2D>()[1]->enabled()) << "the press collider is off";
  // Twice the releaseTime of 0.15 s, which leaves time for the spring to let go and the launch
  // speed to be recorded.
  Seconds(0.3f);
  EXPECT_FALSE(b->GetComponent<SpringJoint2D>()->enabled()) << "the spring lets go after releaseTime";
  float speed = stats()->CurrentStartedSpeed;
  EXPECT_GE(speed, 8.f);
  EXPECT_LE(speed, 12.f);
  // Holds because this is the first and only launch in the scene, so the maximum equals the
  // current speed.
  EXPECT_FLOAT_EQ(stats()->MaxStartedSpeed, speed);
  EXPECT_TRUE(stats()->isMaxVelocityRegistred);
  Vec2 v = b->rb->velocity();
  EXPECT_NEAR(v.x, 0.f, 1e-3f);
  EXPECT_GT(v.y, 0.f) << "launched away from the pull, through the hook";
}

TEST_F(BallFixture, ATapLaunchesFromATenthOfTheMaximumPullBelowTheHook) {
  Pointer("down", hookPosition);
  Frames(1);
  Release(hookPosition);
  Vec2 start = ballPosition();
  EXPECT_NEAR(start.x, hookPosition.x, 1e-4f);
  // With a maximum pull of 2 the ball starts at -2.5 - 0.2 = -2.7. The tolerance is wider than for
  // x because Release steps a frame before the position is read.
  EXPECT_NEAR(start.y, hookPosition.y - 0.1f * Ball::maxDragDistance, 2e-2f);
  EXPECT_TRUE(ball()->isPushed);
  Seconds(0.1f);
  EXPECT_GT(ball()->rb->velocity().y, 0.f) << "upwards";
}

TEST_F(BallFixture, PressesAndReleasesWhileTheGameIsNotActiveAreIgnored) {
  menu()->changeDisplayState(displayStates::GamePausedScreen);
  Pointer("down", hookPosition);
  Frames(1);
  EXPECT_FALSE(ball()->isPressed);
  EXPECT_FALSE(GameManager::Ball_user_manipulation);
  // The game is active again before the release arrives, so it is the missing press that must
  // prevent the launch, not the pause.
  menu()->changeDisplayState(displayStates::hudScreen);
  Release(hookPosition);
  Frames(2);
  EXPECT_FALSE(ball()->isPushed) << "a release whose press was ignored does not launch";
  EXPECT_FALSE(GameManager::GameBallPushStarted);
}

TEST_F(BallFixture, ASecondPressOnALaunchedBallIsIgnored) {
  Pull({0.f, -4.f});
  Release({0.f, -4.f});
  Seconds(0.3f);
  Vec2 flying = ball()->rb->velocity();
  Pointer("down", ballPosition());
  Frames(1);
  EXPECT_FALSE(ball()->isPressed);
  EXPECT_FALSE(ball()->rb->isKinematic());
  // Taking hold of the ball would stop it; half the speed leaves room for ordinary slowing over
  // the two frames stepped since.
  EXPECT_GT(ball()->rb->velocity().magnitude(), 0.5f * flying.magnitude());
}

struct PowerCase {
  float start;
  std::vector<float> multipliers;
  float expected;
};

TEST(BallPowerTest, ChangeBallPowerMultipliesWithinItsLimits) {
  // The power is kept between 0.5 and 2: three halvings of 2 would give 0.25 but stop at 0.5, and
  // 1 times 4 stops at 2.
  const PowerCase cases[] = {
      {2.f, {0.5f}, 1.f}, {2.f, {0.5f, 0.5f}, 0.5f}, {2.f, {0.5f, 0.5f, 0.5f}, 0.5f},
      {1.f, {4.f}, 2.f},  {1.f, {1.25f}, 1.25f},
  };
  for (const PowerCase& c : cases) {
    Ball::maxDragDistance = c.start;
    for (float m : c.multipliers) Ball::ChangeBallPower(m);
    EXPECT_FLOAT_EQ(Ball::maxDragDistance, c.expected);
  }
  // Puts the static back to 2, which the pull tests count on when they run later in the same
  // process.
  Ball::maxDragDistance = 2.f;
}

TEST_F(BallFixture, TheRunnerReachesTheBallByItsNames) {
  Run(R"({"cmd":"call","path":"Ball","method":"ChangeBallPower","args":[0.5]})");
  EXPECT_EQ(Run(R"({"cmd":"get","path":"Ball::maxDragDistance"})")["value"], 1.0);
  // Read back as float because 0.15f widened to double is not the double 0.15; the 1.0 above is
  // exact either way.
  EXPECT_EQ(Run(R"({"cmd":"get","path":"@Ball.releaseTime"})")["value"].get<float>(), 0.15f);
  EXPECT_EQ(Run(R"({"cmd":"get","path":"@Ball.InitalSphereRadius"})")["value"].get<float>(), 0.2f);
  EXPECT_EQ(Run(R"({"cmd":"get","path":"@MainPlayer.IsAlreadyHaveBall"})")["value"], true);
  Run(R"({"cmd":"call","path":"@Ball","method":"BallDestroy","args":["enGOAL"]})");
  EXPECT_EQ(Run(R"({"cmd":"get","path":"@Ball.isFading"})")["value"], true);
  // Calls the runner directly, since Run would report the expected refusal as a failure. The
  // default of true below makes an answer without "ok" fail too.
  nlohmann::json bad = runner->Execute(R"({"cmd":"call","path":"@Ball","method":"BallDestroy","args":["enLOST"]})");
  EXPECT_FALSE(bad.value("ok", true));
}

}  // namespace
