/*
 * Checks what the level driver does when the ball falls into a hole of each kind: adding time,
 * resetting or scaling the score, ending the level, strengthening the pull or offering a bonus.
 * The tests set the clock, score and rules by hand, call PointGoal directly through Goal, and read
 * the result from the stats, rules, menu and sound record. Tables of cases call Restart and then
 * StartPlay before setting their values, so that one case does not leak into the next.
 */
#include <gtest/gtest.h>

#include "game/hazards/PlayerManipulatedSnails.h"
#include "game/level/LevelFixture.h"

namespace {

/// The driver with two real holes: the one the ball fell into and the level's rejected-points hole.
class BaseOperationsTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    hole = MakeHole("Hole", PointTargetType::_10pt);
    rejected = MakeHole("Rejected", PointTargetType::_10pt);
    rules->rejectedPointsHole = rejected;
  }
  // The kind is passed separately from the hole, so a test can try any kind without retyping the
  // hole, which was made as a _10pt one.
  void Goal(PointTargetType kind) { manager->PointGoal(hole, kind); }

  BaseHoleObject* hole = nullptr;
  BaseHoleObject* rejected = nullptr;
};

struct AddTimeCase {
  float time, limit;
  float expectedTime, expectedLimit;
};

TEST_F(BaseOperationsTest, AddTimeHoleGivesTheSameExtraTimeAtAndBeforeTheLimit) {
  // The hole gives 10 s. At the limit the elapsed time becomes 8 - 10 = -2; before it the limit
  // becomes 8 + 10 = 18.
  const AddTimeCase cases[] = {
      {8.f, 8.f, -2.f, 8.f},  // the clock stands at the limit: the elapsed time goes down
      {4.f, 8.f, 4.f, 18.f},  // before it: the limit goes up
  };
  for (const AddTimeCase& c : cases) {
    Restart();
    StartPlay();
    // The HUD is looked up again for each case, after the restart.
    GameObject& hud = *GameObject::Find("Hud");
    stats->time = c.time;
    rules->added_levelTime = c.limit;
    Goal(PointTargetType::_addtime);
    EXPECT_FLOAT_EQ(stats->time, c.expectedTime);
    EXPECT_FLOAT_EQ(rules->added_levelTime, c.expectedLimit);
    // Either way the time left grows by the same amount: from 0 to 10 s in the first case and from
    // 4 to 14 s in the second.
    EXPECT_FLOAT_EQ(rules->added_levelTime - stats->time, c.limit - c.time + BaseHoleObject::TimeToAddByHole);
    EXPECT_EQ(ShownCopies(hud, "TimeAddedText"), 1);
    EXPECT_FALSE(menu->hudElements.TimeAddedText->activeSelf()) << "the template stays for the next pop-up";
    // No frame runs between the two goals, so the first copy is still there and the second one is
    // added beside it.
    Goal(PointTargetType::_addtime);
    EXPECT_EQ(ShownCopies(hud, "TimeAddedText"), 2);
  }
}

TEST_F(BaseOperationsTest, CancelPointsResetsTheScoreWithoutCallbacksUntilTheNextAddScore) {
  StartPlay();
  int calls = 0;
  stats->onScoreChangedCallback.push_back([&] { ++calls; });
  stats->currScore = 40;
  // Reading the record here discards earlier sounds, so the check below can demand exactly one
  // key.
  SoundProbe::Keys();
  Goal(PointTargetType::_cancellpoints);
  EXPECT_EQ(stats->currScore, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(SoundProbe::Keys(), std::vector<std::string>{"idg-zoop-intermed-2814_hifi"});
  EXPECT_EQ(ShownCopies(*GameObject::Find("Hud"), "ResetPointsText"), 1);
  EXPECT_EQ(rejected->PointsAmount, 10) << "no curve: only the score is reset";
  // An ordinary score change does reach the callback, which proves that it was registered and that
  // the reset above really bypassed it.
  stats->addScore(5);
  EXPECT_EQ(calls, 1);
}

struct OperationCurveCase {
  const char* name;
  Curve curve;
  float time;
  PointTargetType expected;  // the curve value at the elapsed fraction, times 105, picks the kind
};

TEST_F(BaseOperationsTest, CancelPointsRetypesTheRejectedHoleByTheElapsedFraction) {
  // In the first case 2.5 / 8 = 0.3125 of the time is gone, the curve gives 0.2 + 0.3125 * 0.4 =
  // 0.325, and times 105 that is about 34, which picks _25pt. In the same way 0.2 gives 21 and
  // _10pt, and 0.49 gives about 51 and _50pt.
  const OperationCurveCase cases[] = {
      {"2.5 s of 8 s gone on a rising line: 0.325", Curve::Linear(0.f, 0.2f, 1.f, 0.6f), 2.5f, PointTargetType::_25pt},
      {"start of the level: 0.2", Curve::Linear(0.f, 0.2f, 1.f, 0.6f), 0.f, PointTargetType::_10pt},
      {"constant curve: 0.49", Curve::Constant(0.49f), 5.f, PointTargetType::_50pt},
      {"curve without keys", Curve(), 2.f, PointTargetType::_100pt},
  };
  for (const OperationCurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Starting from _100pt makes the first three retypings visible. The last case expects that
    // same kind, so a curve without keys leaves the hole as it was.
    rejected->_type = PointTargetType::_100pt;
    StartPlay();
    rules->changeHoleCurve = c.curve;
    stats->time = c.time;
    Goal(PointTargetType::_cancellpoints);
    EXPECT_EQ(rejected->_type, c.expected);
  }
}

struct VelocityPointsCase {
  int score;
  float time, limit;
  int expected;
};

TEST_F(BaseOperationsTest, WinningTenPointHoleScalesTheScoreByTheTimeLeft) {
  // The score is multiplied by the share of time left and cut to a whole number: 33 * (1 - 40 /
  // 80) = 16.5 becomes 16. A limit of zero must give 0 points instead of a division by zero.
  const VelocityPointsCase cases[] = {
      {100, 40.f, 80.f, 50}, {33, 40.f, 80.f, 16}, {100, 0.f, 80.f, 100}, {100, 80.f, 80.f, 0}, {100, 3.f, 0.f, 0},
  };
  for (const VelocityPointsCase& c : cases) {
    SCOPED_TRACE(c.score);
    Restart();
    rules->isVelocityLevel = true;
    StartPlay();
    rules->IsWinVelocityLevel = true;
    stats->currScore = c.score;
    stats->time = c.time;
    rules->added_levelTime = c.limit;
    Goal(PointTargetType::_10pt);
    EXPECT_EQ(stats->currScore, c.expected);
    EXPECT_TRUE(manager->IsGameEnded);
    EXPECT_EQ(menu->CurrentMenuState, displayStates::LevelCompleteScreen);
  }
}

TEST_F(BaseOperationsTest, TenPointHoleOutsideAWinnableVelocityLevelDoesNothing) {
  const bool velocityLevel[] = {false, true};
  for (bool v : velocityLevel) {
    Restart();
    rules->isVelocityLevel = v;
    StartPlay();
    // The two flags are set to opposite values, so each pass has just one of the two conditions:
    // first a win without a velocity level, then a velocity level that is not won. Neither is
    // enough alone.
    rules->IsWinVelocityLevel = !v;
    stats->currScore = 70;
    Goal(PointTargetType::_10pt);
    EXPECT_EQ(stats->currScore, 70);
    EXPECT_FALSE(manager->IsGameEnded);
  }
}

struct LevelEndCase {
  PointTargetType kind;
  int earlierHoleLosses;
  displayStates expected;
};

TEST_F(BaseOperationsTest, FinishingAndGameOverHolesEndTheLevel) {
  // The number is the count of earlier losses to holes. With 0 or 1 the game-over screen follows,
  // with 2 the continue offer. The offer has to stay last, since the checks after the loop build
  // on the state it leaves.
  const LevelEndCase cases[] = {
      {PointTargetType::GoldGameFinish, 0, displayStates::LevelCompleteScreen},
      {PointTargetType::_gameOver, 0, displayStates::GameOverScreen},
      {PointTargetType::_gameOver, 1, displayStates::GameOverScreen},
      {PointTargetType::_gameOver, 2, displayStates::ContinueAdsScreen},
  };
  for (const LevelEndCase& c : cases) {
    Restart();
    StartPlay();
    // The counter is static, so it is set explicitly for each case and not taken over from the one
    // before.
    GameMenu::GameOverfailsCount = c.earlierHoleLosses;
    Goal(c.kind);
    EXPECT_TRUE(manager->IsGameEnded);
    EXPECT_EQ(menu->CurrentMenuState, c.expected);
    EXPECT_EQ(Time::timeScale, 0.f);
  }
  // The offer was shown with the time-out option off: the level is in the continued set now.
  EXPECT_TRUE(menu->IsCanLevelRewardDictionary());
  // Puts the ended level back into play by hand, without a restart, so that a second loss meets a
  // level whose offer has been used.
  manager->IsGameEnded = false;
  menu->HudContainer();
  Goal(PointTargetType::_gameOver);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GameOverScreen) << "one offer per level and run";
}

// PointGoal adds no points for these kinds, plays no sound and does not end the level, so the
// score of 12 must come through unchanged.
TEST_F(BaseOperationsTest, PointsKindsHaveNoEffectOfTheirOwn) {
  StartPlay();
  SoundProbe::Keys();
  stats->currScore = 12;
  for (PointTargetType k : {PointTargetType::random, PointTargetType::_25pt, PointTargetType::_100pt,
                            PointTargetType::_50pt, PointTargetType::_10ptGoldGameFinish})
    Goal(k);
  EXPECT_EQ(stats->currScore, 12);
  EXPECT_FALSE(manager->IsGameEnded);
  EXPECT_TRUE(SoundProbe::Keys().empty());
}

TEST_F(BaseOperationsTest, PowerHoleScalesTheBallsPull) {
  StartPlay();
  SoundProbe::Keys();
  // The limit is static, so the test gives it a known start. The first goal makes it 1 * 1.5 =
  // 1.5; the second would make it 2.25 but is held at 2.
  Ball::maxDragDistance = 1.f;
  hole->power_add_multipler = 1.5f;
  Goal(PointTargetType::_powerAdd);
  EXPECT_FLOAT_EQ(Ball::maxDragDistance, 1.5f);
  EXPECT_EQ(SoundProbe::Keys(), std::vector<std::string>{"pickup_powerup"});
  Goal(PointTargetType::_powerAdd);
  EXPECT_FLOAT_EQ(Ball::maxDragDistance, 2.f) << "the pull never passes its maximum";
}

TEST_F(BaseOperationsTest, PlaneHoleShowsTheKeptHudsPlaneButton) {
  manager->ManipulatedSnails = GameObject::Create("Snails")->AddComponent<PlayerManipulatedSnails>();
  StartPlay();
  GameObject& planeButton = keptHud->buttonPlane->gameObject();
  // The button has to start hidden, or finding it shown after the goal would prove nothing.
  ASSERT_FALSE(planeButton.activeSelf()) << "the kept HUD starts with its plane button hidden";
  SoundProbe::Keys();
  hole->bonusType = BonusHoleType::Plane;
  Goal(PointTargetType::_planeBonus);
  EXPECT_TRUE(planeButton.activeSelf());
  EXPECT_EQ(SoundProbe::Keys(), std::vector<std::string>{"SSWEEP08"}) << "the scene's own plane button is hidden";

  // Hidden again by hand, so that the last check on it can tell whether the other two bonuses
  // bring it back.
  planeButton.SetActive(false);
  hole->bonusType = BonusHoleType::BigBall;
  Goal(PointTargetType::_planeBonus);
  hole->bonusType = BonusHoleType::RopeBridge;
  Goal(PointTargetType::_planeBonus);
  EXPECT_TRUE(keptHud->buttonBallPlace->gameObject().activeSelf()) << "the big-ball bonus offers the ball button";
  EXPECT_FALSE(planeButton.activeSelf());
  // No expectation follows: the call passes by returning without touching the null hole.
  manager->PointGoal(nullptr, PointTargetType::_planeBonus);  // no hole: nothing to read
}

}  // namespace
