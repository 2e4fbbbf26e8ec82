/*
 * Checks how the level rules derive their start values, raise the score target and run the
 * velocity routine that turns pushes and ball speed into tempo, power and a winnable state. The
 * tests set fields on the fixture's rules, start play, step frames or seconds and read the results
 * back, with lambdas in LevelHooks in place of holes, buttons and the ball. Settings read at the
 * start must be in place before StartPlay; pushes through the box hand come after it, once the
 * rules have added their callbacks.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/level/LevelFixture.h"
#include "game/mechanisms/BoxHand.h"

namespace {

/// A hole with its points, as the rules see it.
class ConditionsTestProp final : public Component {
 public:
  int PointsAmount = 0;
};

class GameConditionsTest : public LevelFixture {
 protected:
  ConditionsTestProp* Prop(const char* name) { return GameObject::Create(name)->AddComponent<ConditionsTestProp>(); }
  static ConditionsTestProp& As(Component& c) { return static_cast<ConditionsTestProp&>(c); }
};

struct TurboCase {
  float power;
  bool velocity;
  float expected;
};

// The expected scales lie on a line from 9 at power 0 to 2 at power 1, so 0.5 gives 9 - 7 * 0.5 =
// 5.5. A power above 1 counts as 1 for the scale but is still reported as it stands, and a
// velocity level gets 3.
TEST_F(GameConditionsTest, StartDerivesTheTurboScaleAndTheBallPower) {
  const TurboCase cases[] = {
      {0.5f, false, 5.5f}, {0.f, false, 9.f}, {1.f, false, 2.f}, {1.7f, false, 2.f}, {0.5f, true, 3.f}};
  for (const TurboCase& c : cases) {
    SCOPED_TRACE(c.power);
    Restart();
    rules->initalBallPowerPercentage = c.power;
    rules->isVelocityLevel = c.velocity;
    rules->levelTimeScale = 0.8f;
    StartPlay();
    EXPECT_FLOAT_EQ(rules->turboTimeScaledComputed, c.expected);
    EXPECT_EQ(fakes.powerChanges, std::vector<float>{c.power});
    if (!c.velocity) {
      EXPECT_FLOAT_EQ(rules->CurrentTimeConstant, 0.8f);
    }
  }
}

// The target grows from 50 to 50 + 25 + 100 = 175, with the null entry skipped. The sum waits a
// frame because holes set their points at their own start, which may come after that of the rules.
TEST_F(GameConditionsTest, HolesToFinishRaiseTheTargetOneFrameAfterStart) {
  LevelHooks::holePointsAmount = [](Component& h) { return As(h).PointsAmount; };
  ConditionsTestProp* a = Prop("A");
  ConditionsTestProp* b = Prop("B");
  rules->HolesToLevelFinish = {a, b, nullptr};
  a->PointsAmount = 25;  // the holes set their points when they start
  b->PointsAmount = 100;
  int ballPlace = 0, plane = 0;
  LevelHooks::showBallPlaceButton = [&] { ++ballPlace; };
  LevelHooks::showPlaneButton = [&] { ++plane; };
  rules->planeBonusFromStartAllowed = true;
  Frames(1);
  EXPECT_EQ(rules->pointToLevelFinish, 50);
  EXPECT_EQ(plane, 0);
  Frames(1);
  EXPECT_EQ(rules->pointToLevelFinish, 175);
  EXPECT_EQ(plane, 1);
  EXPECT_EQ(ballPlace, 0);
}

// A minimum of 0 means no interval yet, so the first push stores its time instead of losing to 0.
// A gap of 0.5 s then lowers it and one of 2 s leaves it, while the counter and the score grow
// with each push.
TEST_F(GameConditionsTest, PushIntervalsOnlyEverLowerTheMinimum) {
  StartPlay();
  VelocityClass& v = rules->levelVelocity;
  Seconds(1.f);
  v.ApplyBoxHandPush();  // from 0: the first interval is the time since the start
  float first = v.MinIntervalBetwenCollisions;
  EXPECT_NEAR(first, Time::time, 1e-4f);
  Seconds(0.5f);
  v.ApplyBoxHandPush();
  EXPECT_NEAR(v.MinIntervalBetwenCollisions, 0.5f, 1e-3f);
  Seconds(2.f);
  v.ApplyBoxHandPush();
  EXPECT_NEAR(v.MinIntervalBetwenCollisions, 0.5f, 1e-3f) << "a longer interval never raises it";
  EXPECT_EQ(v.BoxHandRoundCounter, 3);
  EXPECT_EQ(stats->currScore, 30);
}

class VelocityLevelTest : public GameConditionsTest {
 protected:
  // The base SetUp must run first, as it provides the rules filled in here. Play is left to the
  // tests, which can still change settings before the start.
  void SetUp() override {
    GameConditionsTest::SetUp();
    rules->isVelocityLevel = true;
    rules->velocityLevelTargetBallVelocity = 10.f;
    LevelHooks::ballVelocityMagnitude = [this](GameObject&) { return ballSpeed; };
    // The timer is static and would otherwise carry a collision time from one test into the next.
    BoxHand::prevCollisionTimer = BoxHand::kNoContactYet;
    hand = GameObject::Create("BoxHand")->AddComponent<BoxHand>();
    hand->WaitDelay = 2.f;
    hand->animTime_speed = 1.f;
    hand->PowerSideAdd = 4.f;
    rules->levelVelocity.AccelerationBoxHands = {hand};
    rules->levelVelocity.SpeedConstant = Curve::Linear(0.f, 1.f, 1.f, 2.f);
    rules->levelVelocity.PowerConstant = Curve::Constant(3.f);
  }
  /// The hand's callbacks, as its carried push and its hit on a velocity target call them.
  void Push() {
    for (auto& callback : hand->onPushActedCallback) callback();
  }
  void Win() {
    for (auto& callback : hand->onWinActedCallback) callback();
  }
  float ballSpeed = 100.f;
  BoxHand* hand = nullptr;
};

// Seven pushes make a full series, so three give 3 / 7 = 0.43 although the ball at 100 is far
// above the target of 10. The speed factor is then 1.43: the wait falls from 2 to 1.4 s, and the
// side power is 4 * 3 = 12.
TEST_F(VelocityLevelTest, ThreePushesOfSevenCapThePositionWhateverTheSpeed) {
  StartPlay();
  ASSERT_EQ(hand->onPushActedCallback.size(), 1u);
  for (int i = 0; i < 3; ++i) Push();
  // Has to follow the pushes: they fall in one instant and would leave a minimum so small that the
  // series soon counts as broken.
  rules->levelVelocity.MinIntervalBetwenCollisions = 1000.f;  // no series check within the test
  Seconds(0.5f);
  const float cap = 3.f / 7.f;
  EXPECT_NEAR(rules->levelVelocity.CurrentTimelineCurvePos, cap, 1e-5f);
  EXPECT_NEAR(rules->currentVelocityLevelPos, cap, 1e-5f) << "the power bar shows the previous scan";
  EXPECT_TRUE(stats->isMaxVelocityRegistred);
  // The box hand's tempo follows the position from its base values.
  float speed = 1.f + cap;
  EXPECT_NEAR(hand->WaitDelay, 2.f / speed, 1e-4f);
  EXPECT_NEAR(hand->animTime_speed, 1.f * speed, 1e-4f);
  EXPECT_NEAR(hand->PowerSideAdd, 12.f, 1e-4f);
  EXPECT_FLOAT_EQ(rules->CurrentTimeConstant, rules->levelVelocity.timeLevelConstantMultipler);
}

TEST_F(VelocityLevelTest, WithoutATargetSpeedThePositionIsTheSeries) {
  rules->velocityLevelTargetBallVelocity = 0.f;
  ballSpeed = 0.f;
  StartPlay();
  for (int i = 0; i < 7; ++i) Push();
  rules->levelVelocity.MinIntervalBetwenCollisions = 1000.f;
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(rules->levelVelocity.CurrentTimelineCurvePos, 1.f);
}

// A full series and a ball at 100 set both flags. With the speed down to 1, a hit 0.3 s after the
// last collision keeps them, and one at 2.3 s is past the hold and clears them.
TEST_F(VelocityLevelTest, FastBallMakesTheLevelWinnableAndTheFlagFadesTwoSecondsAfterTheLastCollision) {
  StartPlay();
  for (int i = 0; i < 7; ++i) Push();
  rules->levelVelocity.MinIntervalBetwenCollisions = 1000.f;
  Seconds(0.3f);
  Win();
  EXPECT_TRUE(rules->IsWinVelocityLevel);
  EXPECT_TRUE(rules->IsWinVelocityLevelMarker);

  ballSpeed = 1.f;
  BoxHand::prevCollisionTimer = Time::time;
  Seconds(0.3f);
  Win();
  EXPECT_TRUE(rules->IsWinVelocityLevel) << "within 2 s of the last collision the flag holds";
  Seconds(2.f);
  Win();
  EXPECT_FALSE(rules->IsWinVelocityLevel);
  EXPECT_FALSE(rules->IsWinVelocityLevelMarker);
}

// No box hand has met the ball yet: there is no last collision to wait for, and the flags fall as
// soon as the ball is no longer fast enough.
TEST_F(VelocityLevelTest, WithoutABoxHandTheFlagsFallWithTheSpeed) {
  StartPlay();
  for (int i = 0; i < 7; ++i) Push();
  rules->levelVelocity.MinIntervalBetwenCollisions = 1000.f;
  Seconds(0.3f);
  Win();
  ASSERT_TRUE(rules->IsWinVelocityLevel);
  ASSERT_TRUE(rules->IsWinVelocityLevelMarker);

  ballSpeed = 1.f;
  Seconds(0.3f);
  Win();
  EXPECT_FALSE(rules->IsWinVelocityLevel);
  EXPECT_FALSE(rules->IsWinVelocityLevelMarker);
}

TEST_F(VelocityLevelTest, NewTopSpeedIsLoggedAndTheRoutineStopsWithTheLevel) {
  StartPlay();
  Log::TakeRecent();
  stats->RegisterMaxVelocity(12.5f);
  Frames(1);
  bool logged = false;
  for (auto& line : Log::TakeRecent())
    logged = logged || line.find("Maximal current level speed: 12.5") != std::string::npos;
  EXPECT_TRUE(logged);

  manager->WinLevel();
  // Without this the unchanged position below could come from stopped play instead of the ended
  // routine.
  menu->HudContainer();  // even with play running again the routine has ended
  float before = rules->levelVelocity.CurrentTimelineCurvePos;
  for (int i = 0; i < 7; ++i) Push();
  Seconds(0.5f);
  EXPECT_EQ(rules->levelVelocity.CurrentTimelineCurvePos, before);
}

// A pause longer than the minimum interval registers one action on the ball, and no second one is
// added until that has run. Two frames stay inside 0.2 s; a further second goes past it.
TEST_F(VelocityLevelTest, LongPauseArmsAResetOnTheBallsNextCollision) {
  GameObject* ball = GameObject::Create("FoundBall");
  std::vector<std::function<void(const Collision2D*)>> actions;
  LevelHooks::findBall = [&] { return ball; };
  LevelHooks::registerCollisionAction = [&](GameObject& b, std::function<void(const Collision2D*)> a) {
    EXPECT_EQ(&b, ball);
    actions.push_back(std::move(a));
  };
  rules->levelVelocity.MinIntervalBetwenCollisions = 0.2f;
  StartPlay();
  for (int i = 0; i < 4; ++i) Push();
  rules->levelVelocity.MinIntervalBetwenCollisions = 0.2f;  // pushes in one instant measured no interval
  Frames(2);
  EXPECT_TRUE(actions.empty()) << "pushes are coming in time";
  Seconds(1.f);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_TRUE(rules->levelVelocity.needResetCollision);
  actions[0](nullptr);
  EXPECT_EQ(rules->levelVelocity.BoxHandRoundCounter, 0);
  Frames(1);
  EXPECT_EQ(actions.size(), 2u) << "armed again while the pause lasts: the ball carries it twice";
}

}  // namespace
