#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/ball/BallFixture.h"
#include "game/hazards/FireEmiter.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/level/GameConditions.h"

namespace {

using Mode = FireEmiter::FireEmitterActivationType;

/// Fires placed on the ball table, where a full pull sends the ball straight up from the
/// catapult; a fire at (0, 1) is crossed about half a second after the release.
class FireEmiterTest : public BallFixture {
 protected:
  /// A fire with its flame picture, started on the next frame.
  FireEmiter* Fire(Vec2 at, Mode mode, float delay = 0.5f, float period = 2.f) {
    GameObject* object = GameObject::Create("Fire");
    object->transform().SetPosition(Vec3(at.x, at.y));
    auto* area = object->AddComponent<BoxCollider2D>();
    area->size = {1.f, 0.7f};
    area->isTrigger = true;
    auto* flame = GameObject::Create("Flame", &object->transform())->AddComponent<SwitchedSprite>();
    auto* fire = object->AddComponent<FireEmiter>();
    fire->_activationType = mode;
    fire->delayAfterActivate = delay;
    fire->activationPeriod = period;
    fire->SWsprite = flame;
    Frames(1);
    return fire;
  }
  /// A full pull straight down and the release: the ball flies straight up.
  Ref<GameObject> Launch() {
    Ref<GameObject> launched(&ball()->gameObject());
    Pull({0.f, -6.f});
    Release({0.f, -6.f});
    return launched;
  }
  static bool FlameShown(FireEmiter* fire) { return fire->SWsprite->gameObject().activeSelf(); }
};

TEST_F(FireEmiterTest, TheCycleRestsThenBurnsForItsPeriodOverAndOver) {
  FireEmiter* fire = Fire({0.f, 20.f}, Mode::RandomlyActivate);
  // Dark for 0.45 to 0.5 s, then 2 s of fire, again and again; the flame shows exactly while it burns.
  std::vector<int> runs;  // lengths in frames of alternating dark and burning stretches
  bool burning = fire->ThisActivated;
  int length = 0;
  for (int i = 0; i < 60 * 6; ++i) {
    Frames(1);
    EXPECT_EQ(FlameShown(fire), fire->ThisActivated) << i;
    if (fire->ThisActivated == burning) {
      ++length;
      continue;
    }
    runs.push_back(length);
    burning = fire->ThisActivated;
    length = 1;
  }
  ASSERT_GE(runs.size(), 4u);
  // The first full stretches after the start: one burning, one dark (in either order).
  int a = runs[1], b = runs[2];
  int burn = std::max(a, b), dark = std::min(a, b);
  EXPECT_NEAR(burn, 120, 4);
  EXPECT_GE(dark, 26);
  EXPECT_LE(dark, 32);
}

TEST_F(FireEmiterTest, UntilABallIsLetGoTheFireNeitherBurnsNorLightsForIt) {
  FireEmiter* burning = Fire(hookPosition, Mode::RandomlyActivate, 0.f, 100.f);
  FireEmiter* dark = Fire({0.f, 10.f}, Mode::defaultActivation);
  Frames(2);
  ASSERT_TRUE(burning->ThisActivated);
  Ref<GameObject> held(&ball()->gameObject());
  // A loose player's ball (no release has armed the fires yet) drops through the dark fire.
  GameObject* loose = GameObject::Create("Loose");
  loose->SetTag("PlayerBall");
  loose->transform().SetPosition(Vec3(0.f, 10.8f));
  loose->AddComponent<Rigidbody2D>();
  loose->AddComponent<CircleCollider2D>()->radius = 0.2f;
  Seconds(1.f);
  EXPECT_TRUE(held) << "the ball on the catapult is not burnt";
  EXPECT_FALSE(burning->AllowToDestroyPlayerBall);
  EXPECT_LT(loose->transform().position().y, 9.5f) << "it fell through";
  EXPECT_FALSE(dark->ReqestActivated) << "an unarmed fire takes no request";
}

TEST_F(FireEmiterTest, ALaunchedBallEnteringABurningFireIsDestroyedAtOnce) {
  FireEmiter* burning = Fire({0.f, 1.f}, Mode::RandomlyActivate, 0.f, 100.f);
  Ref<GameObject> launched = Launch();
  EXPECT_TRUE(burning->AllowToDestroyPlayerBall) << "armed by the release";
  Seconds(1.f);
  EXPECT_FALSE(launched) << "burnt on entry";
  Seconds(3.f);
  EXPECT_FALSE(burning->AllowToDestroyPlayerBall) << "disarmed once the catapult holds the next ball";
}

TEST_F(FireEmiterTest, ADarkFireTouchedByTheBallLightsAtTheNextCheckAndGoesOutAtTheOneAfter) {
  FireEmiter* fire = Fire({0.f, 1.f}, Mode::defaultActivation);
  Ref<GameObject> launched = Launch();
  for (int i = 0; i < 60 && !fire->ReqestActivated; ++i) Frames(1);
  ASSERT_TRUE(fire->ReqestActivated) << "the ball touched the dark fire";
  EXPECT_FALSE(fire->ThisActivated);
  float touched = Time::fixedTime;
  while (!fire->ThisActivated && Time::fixedTime - touched < 4.f) Frames(1);
  float lit = Time::fixedTime;
  EXPECT_TRUE(fire->ThisActivated);
  EXPECT_LE(lit - touched, 3.05f) << "the checks run every 3 s";
  EXPECT_TRUE(launched) << "the ball had left the area before the fire lit";
  while (fire->ThisActivated && Time::fixedTime - lit < 4.f) Frames(1);
  EXPECT_NEAR(Time::fixedTime - lit, 3.f, 0.05f) << "out at the first check more than 2 s after lighting";
}

TEST_F(FireEmiterTest, TheModesThatNeverGoOutOrIgnoreATouch) {
  struct Case {
    Mode mode;
    bool lights;   // touching the dark fire lights it
    bool goesOut;  // once lit it goes out again
  };
  const Case cases[] = {{Mode::ActivateAfterTriggered, true, false}, {Mode::defaultActivation, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TearDown();
    SetUp();
    FireEmiter* fire = Fire({0.f, 1.f}, c.mode);
    Launch();
    Seconds(4.f);
    EXPECT_EQ(fire->ThisActivated, c.lights);
    Seconds(6.f);
    EXPECT_EQ(fire->ThisActivated, c.lights && !c.goesOut);
  }
  // In the cycle mode a touch of the dark fire is no request.
  TearDown();
  SetUp();
  FireEmiter* cycling = Fire({0.f, 1.f}, Mode::RandomlyActivate, 50.f, 1.f);
  Launch();
  Seconds(1.f);
  EXPECT_FALSE(cycling->ReqestActivated);
}

TEST_F(FireEmiterTest, ThePointsLimitTurnsTheFireIntoTheCycleForGood) {
  FireEmiter* fire = Fire({0.f, 20.f}, Mode::ActivationByPointsLimit);
  GameConditions::instance()->fireObjectMaxPointLImit = 30;
  Seconds(3.5f);
  EXPECT_EQ(fire->_activationType, Mode::ActivationByPointsLimit);
  stats()->currScore = 30;
  Seconds(3.5f);
  EXPECT_EQ(fire->_activationType, Mode::RandomlyActivate);
  stats()->currScore = 0;
  Seconds(3.5f);
  EXPECT_EQ(fire->_activationType, Mode::RandomlyActivate) << "stays in the cycle";
  EXPECT_EQ(fire->ActivationType(), Mode::ActivationByPointsLimit);
}

TEST_F(FireEmiterTest, TheLaunchBurstBurnsFromTheFrameAfterTheReleaseUntilTheBallFirstHitsSomething) {
  FireEmiter* burst = Fire({2.f, 20.f}, Mode::FromStartPrepareActivate);
  EXPECT_FALSE(burst->ThisActivated);
  Launch();
  Frames(2);
  EXPECT_TRUE(burst->ThisActivated);
  EXPECT_TRUE(FlameShown(burst));
  Seconds(2.5f);
  EXPECT_FALSE(burst->ThisActivated) << "ended by the ball's first bounce or the period";
  EXPECT_FALSE(FlameShown(burst));
}

TEST_F(FireEmiterTest, DestroyingAnyEmitterSetsTheCountToZero) {
  Fire({0.f, 20.f}, Mode::defaultActivation);
  FireEmiter* second = Fire({2.f, 20.f}, Mode::defaultActivation);
  EXPECT_EQ(FireEmiter::innerActivationCounter, 2);
  EXPECT_FALSE(FireEmiter::IsZeroEmittersCreated());
  Object::Destroy(&second->gameObject());
  Frames(1);
  EXPECT_TRUE(FireEmiter::IsZeroEmittersCreated()) << "though one emitter is still there";
}

}  // namespace
