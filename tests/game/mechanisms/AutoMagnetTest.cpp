/*
 * Drives the automatic magnet through its cycle of hide, show, preparing, activative and fade, and
 * checks what calls it, what holds it off and where it appears. A call comes either from a ball
 * caught in an endless bounce or from the player through the crank; the fixture fakes the first
 * with Stick and the second with Summon. The last two tests cover the crank's own charge and the
 * rhythm in which it is shown and hidden. Tests with several cases rebuild the whole table for
 * each one, so no state is carried over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/Ball.h"
#include "game/hazards/ElectroforBehaviour.h"
#include "game/hazards/ScrollElectrofor.h"
#include "game/level/GameConditions.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/AutoMagnetObj.h"
#include "game/mechanisms/DisableAutoMagnet.h"
#include "support/PropTableFixture.h"
#include "support/SoundProbe.h"

namespace {

/// The game's automatic magnet prefab (home at (1.5, 2), hiding place 8 above) on a table with a
/// ball, a suppression zone far to the right, and the electrofor's crank and rhythm (off until a
/// test switches it on).
class AutoMagnetTest : public PropTableFixture {
 protected:
  void SetUp() override {
    // The table is looked up beside this source file, so the working directory does not matter.
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "automagnet_table.json");
    SoundProbe::Provide({"MagnetSnd", "NFF-vinyl-scratch"});
    // The static pointer is read only after the table is loaded, because the magnet comes with it.
    magnet = AutoMagnetObj::PtrMagnet.get();
    ball = ObjectPaths::FindById("ball")->GetComponent<Ball>();
    crank = ObjectPaths::FindById("crank")->GetComponent<ScrollElectrofor>();
    ASSERT_NE(magnet, nullptr);
    ASSERT_NE(ball, nullptr);
  }
  /// The ball keeps hitting the same spot: its endless-bounce flag stays up until cleared.
  void Stick(Vec2 spot) {
    // The flag is backed by matching data: three stored hits at one spot, all three selected, and
    // the latest hit placed at the present moment. The magnet takes its place from this spot.
    ball->isPushed = true;
    ball->endlessCollisionDetect = true;
    for (int i = 0; i < 3; ++i) ball->stackCollArr[static_cast<std::size_t>(i)] = spot;
    ball->selectedCollArrContinuos = {0, 1, 2};
    for (float& t : ball->stackCollArrTime) t = 1000.f;
    ball->timeFromPreviosCollision = Time::time;
  }
  /// The player's call held for as long as the test says (the crank, left alone, would end it).
  void Summon(bool on) {
    crank->gameObject().SetActive(false);
    magnet->SetRequestToMagnetByUser(on);
  }
  /// Runs frames until the magnet's state changes (or the limit passes); the seconds it took.
  float UntilStateLeaves(enCurrentState state, float limit = 40.f) {
    // Returns 0 at once when the magnet is not in the given state, and about the limit when it
    // never leaves it, so callers check the state they expect as well. The default limit is twice
    // the 20 s of a normal work phase.
    float start = Time::time;
    while (magnet->currentState == state && Time::time - start < limit) Frames(1);
    return Time::time - start;
  }
  Vec2 MagnetPos() const { return magnet->transform().position(); }
  float Pull() const { return magnet->point_effector->forceMagnitude; }

 public:
  // Public because the suppress functions below reach the ball through an AutoMagnetTest
  // reference. A test body is a derived class, and C++ does not let it use protected members
  // through a reference to the base.
  AutoMagnetObj* magnet = nullptr;
  Ball* ball = nullptr;
  ScrollElectrofor* crank = nullptr;
};

TEST_F(AutoMagnetTest, StatesFollowEachOtherWithTheirTimes) {
  struct Case {
    const char* what;
    bool summoned;
    float charging;
    float pull;
    const char* sound;
  };
  // A summoned magnet charges in half the time and has its own pull. It also plays the scratch on
  // top of the usual magnet sound, which is why both sounds are counted below.
  const Case cases[] = {
      {"a ball in an endless bounce", false, 2.f, -AutoMagnetObj::kAutoPull, "MagnetSnd"},
      {"summoned by the player", true, 1.f, -100.f, "NFF-vinyl-scratch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework sets the fixture up once per test, so each case rebuilds it by hand. The first
    // round discards the table that was just loaded; the last table is left to the framework.
    TearDown();
    SetUp();
    EXPECT_EQ(magnet->currentState, enCurrentState::hide);
    EXPECT_FALSE(magnet->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_NEAR(MagnetPos().y, 10.f, 1e-3f) << "it waits at its hiding place";
    // Collects the sounds made so far, so that the counts below start from here.
    SoundProbe::Keys();
    if (c.summoned)
      Summon(true);
    else
      Stick({-1.f, -1.f});
    Frames(3);
    ASSERT_EQ(magnet->currentState, enCurrentState::show);
    EXPECT_FLOAT_EQ(Pull(), c.pull);
    EXPECT_TRUE(magnet->GetComponent<SpriteRenderer>()->enabled());
    // Part of the fly-in may already have passed in the three frames above, which is 0.05 s at 60
    // frames a second and within the tolerance.
    EXPECT_NEAR(UntilStateLeaves(enCurrentState::show), 1.25f, 0.05f) << "fly-in";
    EXPECT_EQ(magnet->currentState, enCurrentState::preparing);
    EXPECT_NEAR(Vec2::Distance(MagnetPos(), magnet->BasePosition), 0.f, 1e-3f) << "arrived";
    EXPECT_NEAR(UntilStateLeaves(enCurrentState::preparing), c.charging, 0.1f) << "charging";
    ASSERT_EQ(magnet->currentState, enCurrentState::activative);
    EXPECT_TRUE(magnet->Point2d->enabled());
    EXPECT_TRUE(magnet->GetAreaCicre()->enabled());
    std::vector<std::string> sounds = SoundProbe::Keys();
    EXPECT_EQ(SoundProbe::Count(sounds, c.sound), 1);
    EXPECT_EQ(SoundProbe::Count(sounds, "MagnetSnd"), 1);
    // The player's call has to end here, since a magnet still being called would work past its 20
    // s. For the bouncing ball there is no call to end.
    Summon(false);
    EXPECT_NEAR(UntilStateLeaves(enCurrentState::activative), 20.f, 0.1f) << "work";
    EXPECT_EQ(magnet->currentState, enCurrentState::fade);
    EXPECT_FALSE(magnet->Point2d->enabled());
    EXPECT_FALSE(ball->endlessCollisionDetect) << "the fly-out resets the ball's detection";
    EXPECT_NEAR(UntilStateLeaves(enCurrentState::fade), 1.25f, 0.05f) << "fly-out";
    EXPECT_EQ(magnet->currentState, enCurrentState::hide);
    EXPECT_FALSE(magnet->GetComponent<SpriteRenderer>()->enabled());
  }
}

TEST_F(AutoMagnetTest, ASummonedMagnetWorksAtHomeForAsLongAsThePlayerCalls) {
  Summon(true);
  Frames(3);
  UntilStateLeaves(enCurrentState::show);
  // A summoned magnet goes to its home, not to a point worked out from the ball.
  EXPECT_EQ(magnet->BasePosition, (Vec2{1.5f, 2.f}));
  UntilStateLeaves(enCurrentState::preparing);
  Seconds(30.f);
  EXPECT_EQ(magnet->currentState, enCurrentState::activative) << "past the 20 s of a normal work";
  Summon(false);
  // Long enough for a full 20 s of work even if it is counted from the end of the call.
  Seconds(21.f);
  EXPECT_NE(magnet->currentState, enCurrentState::activative);
}

TEST_F(AutoMagnetTest, AChargingMagnetWithoutAStuckBallFliesBack) {
  Stick({-1.f, -1.f});
  Frames(3);
  UntilStateLeaves(enCurrentState::show);
  // Losing the stuck ball does not cut the charging short: the full 2 s pass, and only then does
  // the magnet turn to fade instead of activative.
  ball->endlessCollisionDetect = false;
  EXPECT_NEAR(UntilStateLeaves(enCurrentState::preparing), 2.f, 0.1f);
  EXPECT_EQ(magnet->currentState, enCurrentState::fade);
}

TEST_F(AutoMagnetTest, TheAppearPointStaysInViewAndMovesAQuarterUp) {
  Camera* camera = Camera::main();
  Vec3 low = camera->ViewportToWorldPoint({0.f, 0.f, 0.f});
  Vec3 high = camera->ViewportToWorldPoint({1.f, 1.f, 0.f});
  // Half the box is taken off, so the whole magnet stays in view and not just its centre.
  const float top = high.y - 0.5f;  // the magnet's box is 1 by 1
  struct Case {
    const char* what;
    Vec2 spot;
    Vec2 expected;
  };
  // The spot is first brought into view, then moved a quarter of the remaining way to the top: y
  // becomes top + (y - top) * 0.75. With top at 8 and the lower limit at -8, a ball at 0 gives 2,
  // one at 40 is cut to 8 and stays there, and one at -40 is cut to -8 and gives -4. Sideways it
  // is only kept in view.
  const Case cases[] = {
      {"mid-height: a quarter of the way up", {0.f, 0.f}, {0.f, top * 0.25f}},
      {"above the view: at the top edge", {0.f, 40.f}, {0.f, top}},
      {"below the view: from the bottom edge", {0.f, -40.f}, {0.f, top + (low.y + 0.5f - top) * 0.75f}},
      {"right of the view", {40.f, 0.f}, {high.x - 0.5f, top * 0.25f}},
      {"left of the view", {-40.f, 1.f}, {low.x + 0.5f, top + (1.f - top) * 0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec3 p = magnet->CalculateMagnetPointInViewSpace(c.spot);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
  }
  // A real appearance aims at that point, moved along the ball's wall direction.
  Stick({-1.f, -1.f});
  Frames(3);
  Vec3 point = magnet->CalculateMagnetPointInViewSpace({-1.f, -1.f});
  Vec2 wall = ball->GetClosestWallDist();
  EXPECT_NEAR(magnet->BasePosition.x, point.x + wall.x, 1e-4f);
  EXPECT_NEAR(magnet->BasePosition.y, point.y + wall.y, 1e-4f);
}

TEST_F(AutoMagnetTest, EachWayOfHoldingItOff) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and are handed the fixture instead.
    void (*suppress)(AutoMagnetTest&);
    float quietFor;    // seconds in which a stuck ball sees no magnet
    bool lateAppears;  // a ball stuck again afterwards gets the magnet
  };
  // The zone holds for as long as the ball stays in it, so its case never sees the magnet. The
  // wave uses up a single appearance and has no duration, hence the 0 that skips the timed checks.
  const Case cases[] = {
      {"a zone with the ball inside",
       [](AutoMagnetTest& t) {
         t.ball->GetComponent<Rigidbody2D>()->SetPosition({30.f, 0.f});
       },
       10.f, false},
      {"a player magnet's wave: once", [](AutoMagnetTest&) { AutoMagnetObj::DisableAppear(); }, 0.f, true},
      {"a box hand's push: for 5 s", [](AutoMagnetTest&) { AutoMagnetObj::DisableAppearByTimer(); }, 5.f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.suppress(*this);
    Frames(2);
    if (c.quietFor > 0.f) {
      ASSERT_TRUE(AutoMagnetObj::disableAppear);
      // Stops 0.2 s short of the end, so the hold must still be in force when the ball gets stuck
      // below.
      Seconds(c.quietFor - 0.2f);
      EXPECT_TRUE(AutoMagnetObj::disableAppear);
    }
    Stick({-1.f, -1.f});
    Frames(3);
    EXPECT_EQ(magnet->currentState, enCurrentState::hide);
    EXPECT_FALSE(ball->endlessCollisionDetect) << "the held-off appearance resets the ball's detection";
    // For the 5 s hold, 2 frames, 4.8 s and 3 frames make about 4.88 s, still held off. This half
    // second brings it to about 5.38 s, so the next stuck ball gets its magnet.
    Seconds(0.5f);
    // Stuck anew, because the held-off appearance has cleared the ball's flag.
    Stick({-1.f, -1.f});
    Frames(3);
    EXPECT_EQ(magnet->currentState == enCurrentState::show, c.lateAppears);
  }
}

TEST_F(AutoMagnetTest, TheTimedHoldLiftsByItselfAndNeedsAMagnet) {
  AutoMagnetObj::DisableAppearByTimer();
  EXPECT_TRUE(AutoMagnetObj::disableAppear);
  Seconds(5.2f);
  EXPECT_FALSE(AutoMagnetObj::disableAppear);
  Stick({-1.f, -1.f});
  Frames(3);
  EXPECT_EQ(magnet->currentState, enCurrentState::show);

  Object::Destroy(&magnet->gameObject());
  // The destroyed magnet is gone, and the static pointer empty, once a frame has run.
  Frames(1);
  ASSERT_FALSE(AutoMagnetObj::PtrMagnet);
  AutoMagnetObj::DisableAppearByTimer();
  EXPECT_FALSE(AutoMagnetObj::disableAppear) << "a level without an automatic magnet has nothing to hold off";
}

TEST_F(AutoMagnetTest, TheCrankChargesOnlyAtReversalsAndLosesHalfEveryHalfSecond) {
  struct Case {
    const char* what;
    std::vector<float> values;
    bool charged;
  };
  // Both rows move the crank over a similar range; only the second turns round, and only turning
  // round builds up charge.
  const Case cases[] = {
      {"one way only", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.f}, false},
      {"wound back and forth", {1.f, 0.f, 1.f, 0.f, 1.f, 0.f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    for (float v : c.values) {
      crank->setSlidingVal(v);
      Frames(3);
    }
    EXPECT_EQ(crank->GetChargetActive(), c.charged) << crank->AverageChangeValCounter;
    // Tells whether the charge changed since the last read, so this must be the first read after
    // the winding. The second read finds nothing new in either case.
    EXPECT_EQ(crank->StateChargedChange(), c.charged);
    EXPECT_FALSE(crank->StateChargedChange()) << "the read remembers the state";
    EXPECT_EQ(magnet->requestToMagnetByUser, c.charged) << "charged and turning: the magnet is summoned";
  }
  // Carries on with the wound crank of the last case. The counter is put just above the 0.03 limit
  // and its timer restarted, so a single halving to 0.025 within the 0.55 s is enough to lose the
  // charge.
  crank->AverageChangeValCounter = 0.05f;
  crank->AverageCountTimer = Time::fixedTime;
  Seconds(0.55f);
  EXPECT_FALSE(crank->GetChargetActive()) << "0.05 halves below 0.03 within 0.5 s";
  EXPECT_FALSE(magnet->requestToMagnetByUser) << "left alone, the call ends";
}

TEST_F(AutoMagnetTest, TheCrankShowsAndHidesEveryFiveSecondsWhenLeftAlone) {
  struct Case {
    const char* what;
    bool allowed;
    bool worked;
    bool endless;
    std::vector<bool> shownAt;  // after 1, 6, 11 and 16 s
  };
  // Left alone, the crank is shown for 5 s and hidden for 5 s. Working it keeps it shown,
  // endless-motion mode hides it for good after the first 5 s, and without the electrofor the
  // rhythm never changes anything.
  const Case cases[] = {
      {"left alone", true, false, false, {true, false, true, false}},
      {"worked by the player", true, true, false, {true, true, true, true}},
      {"endless-motion mode", true, false, true, {true, false, false, false}},
      {"a level without the electrofor", false, false, false, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Set after the rebuild, which would discard them, and before the rhythm is switched on, so it
    // starts under these conditions.
    GameConditions::instance()->electroforAllowed = c.allowed;
    PlayerStats::_instance->infinityApplied = c.endless;
    GameObject* holder = ObjectPaths::FindById("rhythm");
    auto* rhythm = holder->GetComponent<ElectroforBehaviour>();
    Seconds(7.f);  // the rhythm counts from its own start, not from the physics clock's
    holder->SetActive(true);
    int frame = 0;
    auto run = [&](float seconds) {
      // Adding 0.5 rounds to the nearest whole frame. The frame counter lives outside the lambda,
      // so the winding goes on evenly from one call to the next.
      for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i, ++frame) {
        // Flips between 1 and 0 every 6 frames, a reversal each 0.1 s.
        if (c.worked && frame % 6 == 0) crank->setSlidingVal((frame / 6) % 2 == 0 ? 1.f : 0.f);
        Frames(1);
      }
    };
    // Each round looks 1 s into a 5 s phase and then runs the other 4 s, which gives checks at 1,
    // 6, 11 and 16 s, well away from the moments of change.
    for (bool shown : c.shownAt) {
      run(1.f);
      EXPECT_EQ(rhythm->ShowElectrofor, shown) << Time::time;
      run(4.f);
    }
  }
}

}  // namespace
