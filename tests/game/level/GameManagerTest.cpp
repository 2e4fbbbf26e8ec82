/*
 * Checks how a level's clock, ball flags and rules decide when it ends and which screen follows,
 * and how the manager hands out balls, keeps a ball moving without loss and allows multi-ball
 * pushes. Most tests start play, force the clock, score or ball state, let frames pass and read
 * the menu, the statistics and the recorded sounds. The ball flags on GameManager are static and
 * shared by all tests, so the fixture's Restart gives each table case a fresh level. Values that
 * starting play would overwrite are set after StartPlay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/MultiBallPushDetector.h"
#include "game/level/LevelFixture.h"
#include "game/tooltips/tooltipEvent.h"

namespace {

class GameManagerTest : public LevelFixture {};

struct ClockCase {
  const char* name;
  bool active;      // the HUD screen is up
  bool ballInPlay;  // GameBallPushStarted
  float timeScale;
  float realSeconds;
  float expected;
};

// Before the launch one real second counts as one, whatever the time scale; after it the same
// second at scale 3 counts as three. Four seconds at scale 3 would make 12, but the clock stops at
// the limit of 8.
TEST_F(GameManagerTest, ClockFollowsRealTimeBeforeTheLaunchAndTheTimeScaleAfterIt) {
  const ClockCase cases[] = {
      {"turbo before the launch runs at real speed", true, false, 3.f, 1.f, 1.f},
      {"turbo after the launch runs three times as fast", true, true, 3.f, 1.f, 3.f},
      {"a stopped game with a ball in play stops the clock", true, true, 0.f, 1.f, 0.f},
      {"the clock never passes the limit", true, true, 3.f, 4.f, 8.f},
      {"off the HUD screen the clock stands", false, false, 1.f, 1.f, 0.f},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartPlay();
    if (!c.active) menu->changeDisplayState(displayStates::MenuScreen);
    GameManager::GameBallPushStarted = c.ballInPlay;
    BallInPlay(c.ballInPlay);
    // Set after StartPlay, because entering the HUD screen puts the scale back to 1.
    Time::timeScale = c.timeScale;
    stats->time = 0.f;
    Seconds(c.realSeconds);
    EXPECT_NEAR(stats->time, c.expected, 1e-3f);
  }
}

TEST_F(GameManagerTest, PlaySwitchHaltsTheClockOnlyOnTheHudScreen) {
  StartPlay();
  menu->changeGameState(false);
  EXPECT_EQ(Time::timeScale, 0.f);
  Seconds(1.f);
  EXPECT_EQ(stats->time, 0.f);
  menu->changeGameState(true);
  Seconds(1.f);
  EXPECT_NEAR(stats->time, 1.f, 1e-3f);

  menu->changeDisplayState(displayStates::GamePausedScreen);
  menu->changeGameState(true);
  EXPECT_FALSE(menu->gameActive) << "off the HUD the switch does nothing";
  EXPECT_EQ(Time::timeScale, 0.f);
  EXPECT_EQ(menu->PrevMenuState, displayStates::hudScreen);
  Time::timeScale = 0.5f;  // the level's own scale is replaced by 1 on entering the HUD
  menu->HudContainer();
  EXPECT_EQ(Time::timeScale, 1.f);
}

// A ball in play holds the end off even though the limit is passed. CheckPushState does not clear
// the launch flag at once but looks again after 0.1 s: five frames are too early, nine (0.15 s)
// are enough for the re-check and the tick that ends the level.
TEST_F(GameManagerTest, LimitReachedWithABallInPlayEndsOnTheFirstTickAfterItEnds) {
  StartPlay();
  GameManager::GameBallPushStarted = true;
  BallInPlay(true);
  // Reading the keys also empties the record, so the later check sees just the sounds made from
  // here on.
  SoundProbe::Keys();
  stats->time = rules->added_levelTime - 0.1f;
  Seconds(1.f);
  EXPECT_FALSE(manager->IsGameEnded) << "a rolling ball may still score";
  EXPECT_EQ(SoundProbe::Keys(), std::vector<std::string>{"3bells"}) << "the bells ring once, at many checks";

  BallInPlay(false);
  manager->CheckPushState();
  Frames(5);  // 0.083 s: the re-check waits 0.1 s
  EXPECT_TRUE(GameManager::GameBallPushStarted);
  EXPECT_FALSE(manager->IsGameEnded);
  Frames(4);  // the re-check has run, and a tick after it
  EXPECT_FALSE(GameManager::GameBallPushStarted);
  EXPECT_TRUE(manager->IsGameEnded);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GameOverScreen);
  EXPECT_EQ(Time::timeScale, 0.f) << "the end screen stops the game";
}

struct OutcomeCase {
  const char* name;
  bool survival, velocity, goldTriggered, retryOption, ballInPlay;
  int score;
  displayStates expected;
};

// The target is 50 and reaching it exactly is enough: 50 wins and 49 loses. A survival level is
// won at the limit even with a ball still rolling, where other levels would wait. Half a second
// before the limit nothing has ended yet, which shows that the time and not the score closes the
// level.
TEST_F(GameManagerTest, TimeOutDecidesByTheLevelsRules) {
  const OutcomeCase cases[] = {
      {"target reached", false, false, false, false, false, 50, displayStates::LevelCompleteScreen},
      {"target missed", false, false, false, false, false, 49, displayStates::GameOverScreen},
      {"target missed, continue offered", false, false, false, true, false, 0, displayStates::ContinueAdsScreen},
      {"survival, whatever the score and ball", true, false, false, false, true, 0, displayStates::LevelCompleteScreen},
      {"velocity levels are never won by points", false, true, false, false, false, 500, displayStates::GameOverScreen},
      {"gold-triggered levels are never won by points", false, false, true, false, false, 500,
       displayStates::GameOverScreen},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    rules->isSurvivalLevel = c.survival;
    rules->isVelocityLevel = c.velocity;
    rules->isGoldTriggeredHoles = c.goldTriggered;
    StartPlay();
    menu->allow_TimeAdsRetry = c.retryOption;
    GameManager::GameBallPushStarted = c.ballInPlay;
    BallInPlay(c.ballInPlay);
    stats->currScore = c.score;
    Seconds(rules->levelTime - 0.5f);
    EXPECT_FALSE(manager->IsGameEnded) << "reaching the target alone never ends a level";
    Seconds(1.f);
    EXPECT_TRUE(manager->IsGameEnded);
    EXPECT_EQ(menu->CurrentMenuState, c.expected);
  }
}

TEST_F(GameManagerTest, ReachingTheTargetShowsThePopupAndTooltipOnceAndWinsAtTimeOut) {
  StartPlay();
  GameObject& hud = *GameObject::Find("Hud");
  // A reference to the menu's own slot, not a copy of it, so it follows the change from the
  // template to the shown copy and turns empty when that copy is destroyed.
  Ref<GameObject>& shown = menu->hudElements.LevelCompletedText;
  auto* endTip = GameObject::Find("End Of Level Tip")->GetComponent<tooltipEvent>();
  SoundProbe::Keys();
  stats->addScore(30);
  Frames(2);
  EXPECT_FALSE(endTip->isShowed);
  stats->addScore(20);
  Frames(2);
  EXPECT_TRUE(endTip->isShowed) << "the end-of-level tip goes with the pop-up";
  EXPECT_EQ(ShownCopies(hud, "LevelCompletedText"), 1);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->activeSelf()) << "the copy takes the template's place";
  EXPECT_EQ(SoundProbe::Keys(), std::vector<std::string>{"ptwiiing-Vanto-8805_hifi"});

  stats->addScore(10);
  Seconds(4.5f);  // many ticks, and the copy is gone after 4 s
  EXPECT_EQ(ShownCopies(hud, "LevelCompletedText"), 0);
  EXPECT_FALSE(shown) << "the shown copy no longer exists";
  EXPECT_EQ(SoundProbe::Count(SoundProbe::Keys(), "ptwiiing-Vanto-8805_hifi"), 0) << "the target sound rings once";
  EXPECT_FALSE(manager->IsGameEnded);
  Seconds(4.f);
  EXPECT_TRUE(manager->IsGameEnded);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::LevelCompleteScreen);
}

// The check runs by hand with no frame in between, so a single subtraction is measured: 3 - 2 = 1,
// and a negative amount adds time, 3 + 1 = 4. A velocity level leaves the clock alone.
TEST_F(GameManagerTest, AdditionalLevelTimeIsTakenOffAtEveryCheckOnceTheTargetIsReached) {
  const struct {
    int additional;
    bool velocity;
    float expectedAfterOneCheck;
  } cases[] = {{0, false, 3.f}, {2, false, 1.f}, {-1, false, 4.f}, {2, true, 3.f}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.additional);
    Restart();
    StartPlay();
    rules->additionalLevelTime = c.additional;
    rules->isVelocityLevel = c.velocity;
    stats->currScore = 50;
    stats->time = 3.f;
    manager->CheckLevelState();
    EXPECT_FLOAT_EQ(stats->time, c.expectedAfterOneCheck);
  }
}

// The hole is built as a 10-point one and then marked as activated with 50 as its destination
// kind. Reaching the target switches its points to 50 in a multi-ball level, within the addScore
// call itself, while _type keeps its value.
TEST_F(GameManagerTest, TheTargetRevertsTheActivatedHolesOnlyInAMultiBallLevel) {
  for (bool multiBall : {false, true}) {
    SCOPED_TRACE(multiBall);
    Restart();
    rules->isMultiBallToHoleLevel = multiBall;
    BaseHoleObject* hole = MakeHole("Hole", PointTargetType::_10pt);
    StartPlay();
    hole->IsHoleActivated = true;
    hole->_dest_type = PointTargetType::_50pt;
    stats->addScore(50);
    EXPECT_EQ(hole->PointsAmount, multiBall ? 50 : 10) << "an activated hole shows its real kind again";
    EXPECT_EQ(hole->_type, PointTargetType::_10pt);
  }
}

// Two conditions hold the new ball back in turn. With multi-push allowed and a ball in the
// catapult the call does nothing; without it the request waits, first for the catapult to empty
// and then for the launched ball to end. The prepared ball starts inactive so that its activation
// shows when the wait is over.
TEST_F(GameManagerTest, CreateBallWaitsForTheCatapultAndThenForEveryLaunchedBall) {
  StartPlay();
  ASSERT_TRUE(catapult->IsAlreadyHaveBall) << "the scene's ball sits in the catapult";
  GameObject* next = GameObject::Create("NextBall");
  next->SetActive(false);
  Ball::nObj = next->AddComponent<Ball>();

  GameManager::AllowUserMultiballPush = true;
  manager->CreateBall();
  Seconds(1.f);
  EXPECT_FALSE(next->activeSelf()) << "a ball in the catapult and multi-push: nothing to do";

  GameManager::AllowUserMultiballPush = false;
  BallInPlay(true);
  manager->CreateBall();
  Seconds(0.5f);
  catapult->IsAlreadyHaveBall = false;
  Seconds(2.5f);
  EXPECT_FALSE(next->activeSelf()) << "a launched ball is still in play";
  BallInPlay(false);
  Seconds(1.1f);
  EXPECT_TRUE(next->activeSelf()) << "the prepared ball is made the player's";
  EXPECT_EQ(manager->plBall.get(), next);
  EXPECT_FALSE(Ball::nObj) << "the new ball clears the prepared slot";
  EXPECT_TRUE(catapult->IsAlreadyHaveBall) << "and sits in the catapult";
}

// The flags are static and outlive a level. A launch flag left set would look like a ball in play
// and hold off the end at the time limit.
TEST_F(GameManagerTest, LevelStartClearsBallFlagsLeftByTheLastLevel) {
  GameManager::GameBallPushStarted = true;
  GameManager::AllowUserMultiballPush = true;
  Restart();
  EXPECT_FALSE(GameManager::GameBallPushStarted);
  EXPECT_FALSE(GameManager::AllowUserMultiballPush);
  StartPlay();
  Seconds(rules->levelTime + 0.2f);
  EXPECT_TRUE(manager->IsGameEnded) << "a level without any launch still ends at its limit";
}

// The first call makes sure the line has been written, whichever tests ran before, and the log is
// then emptied. Neither a second call nor a new level may write it again.
TEST_F(GameManagerTest, StartupLineIsWrittenOncePerRun) {
  GameManager::OnRuntimeMethodLoad();
  Log::TakeRecent();
  GameManager::OnRuntimeMethodLoad();
  Restart();
  for (auto& line : Log::TakeRecent()) EXPECT_EQ(line.find("Disabling all analytics"), std::string::npos);
}

/// The scene's ball with a body of its own, floating where it is, moving at (3, 4).
Rigidbody2D* GiveBallABody(Ball& ball) {
  auto* body = ball.gameObject().AddComponent<Rigidbody2D>();
  // Without gravity the path stays straight, so a change of direction can be put down to the
  // routine under test.
  body->gravityScale = 0.f;
  body->drag = 0.2f;
  body->SetVelocity({3.f, 4.f});
  ball.rb = body;
  return body;
}

TEST_F(GameManagerTest, BallInfinityKeepsTheSpeedUntilANewBallAndRestoresItsDrag) {
  Rigidbody2D* body = GiveBallABody(*ball);
  StartPlay();
  manager->doBallInfinity();
  EXPECT_TRUE(stats->infinityApplied);
  EXPECT_EQ(body->drag, 0.f);
  // The routine stops the body every frame and pushes it for the next physics step: the ball goes
  // on along its launch direction.
  auto movesOnItsWay = [&] {
    Vec2 from = body->position();
    Frames(6);
    Vec2 moved = body->position() - from;
    // The launch velocity (3, 4) has length 5, so its direction is (0.6, 0.8), and a dot product
    // above 0.999 allows under three degrees of drift. The finite checks catch a division by zero
    // speed.
    return std::isfinite(moved.x) && std::isfinite(moved.y) && moved.magnitude() > 0.f &&
           Vec2::Dot(Mathf::Unit(moved), Vec2{0.6f, 0.8f}) > 0.999f;
  };
  EXPECT_TRUE(movesOnItsWay());
  body->SetVelocity({});  // brought to a stand: the last direction is kept and the force stays finite
  EXPECT_TRUE(movesOnItsWay());

  // Another player ball ends the routine, which then gives the old body its drag of 0.2 back.
  manager->plBall = GameObject::Create("NewBall");
  Frames(2);
  EXPECT_FALSE(stats->infinityApplied);
  EXPECT_FLOAT_EQ(body->drag, 0.2f);
}

TEST_F(GameManagerTest, BallInfinityEndsWithTheTimeAndLeavesTheDrag) {
  Rigidbody2D* body = GiveBallABody(*ball);
  StartPlay();
  manager->doBallInfinity();
  stats->time = rules->added_levelTime;
  Frames(1);
  EXPECT_FALSE(stats->infinityApplied);
  EXPECT_EQ(body->drag, 0.f) << "the level is ending with the same ball";
}

// The start area spans x from -1 to 1 and the pile from -1.5 to 1.5, so the pile covers it fully,
// at a height between the two areas. The share is smoothed, so both changes get 240 frames to show
// in the flag.
TEST_F(GameManagerTest, MultiPushDetectorDrivesTheFlagOnEveryTick) {
  // A start area two units wide at the origin whose pile counts up to two units above it.
  GameObject* start = GameObject::Create("StartArea");
  start->AddComponent<BoxCollider2D>()->size = {2.f, 0.2f};
  GameObject* up = GameObject::Create("UpArea");
  up->transform().SetPosition({0.f, 2.f});
  auto* detector = GameObject::Create("Detector")->AddComponent<MultiBallPushDetector>();
  detector->StartAreaObject = start;
  detector->UpAreaObject = up;
  manager->MultiPush = detector;
  Ref<GameObject> pile = GameObject::Create("Pile");
  pile->transform().SetPosition({0.f, 1.f});
  pile->AddComponent<BoxCollider2D>()->size = {3.f, 0.5f};
  StartPlay();
  Frames(240);
  EXPECT_TRUE(GameManager::AllowUserMultiballPush) << "the pile covers the whole start area";
  Object::Destroy(pile.get());
  Frames(240);
  EXPECT_FALSE(GameManager::AllowUserMultiballPush) << "the smoothed share has fallen below the threshold";
}

}  // namespace
