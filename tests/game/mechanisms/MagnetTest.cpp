/*
 * Exercises magnets as a cycle of idle state and timed wave: a push switches the effector, the
 * area and the wave pictures on together, and time, a limit marker or hiding the magnet switches
 * them off. While a wave runs, balls in the area are pulled, damped or pinned by a hinge. The
 * tests start a wave directly, through the button or with a floating ball, then step frames and
 * read the components' public state. A newly placed ball needs a frame or two before the area
 * reacts to it, so the short frame steps between placing and checking are needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/Ball.h"
#include "game/mechanisms/AutoMagnetObj.h"
#include "game/mechanisms/MagnetBut.h"
#include "game/mechanisms/MagnetObj.h"
#include "support/PropTableFixture.h"

namespace {

/// The game's magnet and magnet button prefabs on a table of the tests: a plain magnet with the
/// pin, an automatic one, a self-starting one, one with an X limit marker, a button of the plain
/// magnet and a group area that greys that button out. Nothing falls: balls float where put.
class MagnetTest : public PropTableFixture {
 protected:
  void SetUp() override {
    // The time scale is static and outlives a table, so it is set back before the load; the
    // durations checked below assume normal speed.
    Time::timeScale = 1.f;
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "magnet_table.json");
    magnet = Magnet("magnet");
  }
  // The id must exist in the table, because the lookup result is used without a null check.
  static MagnetObj* Magnet(const std::string& id) { return ObjectPaths::FindById(id)->GetComponent<MagnetObj>(); }
  /// A floating stand-in for the player's ball, with the solid and the larger trigger circle.
  static Rigidbody2D* Ball(Vec2 at, Vec2 velocity = {}) { return FloatingBall(at, velocity, true); }
  static bool Pulling(MagnetObj* m) { return m->effector->enabled(); }
  // The first wave picture stands for the whole list, which must not be empty.
  static bool WavesShown(MagnetObj* m) { return m->WawesObjects.front()->activeSelf(); }

  MagnetObj* magnet = nullptr;
};

// KeptShare is static and works on plain vectors, so this test needs no table. The samples agree
// with one half minus the rightward part of the unit velocity, floored at zero: for (0.3, 0.954),
// which has length 1, that is 0.5 - 0.3 = 0.2.
TEST(MagnetDampingTest, KeepsTheShareOfXSpeedByHowMuchTheBallMovesAgainstTheWorkingDirection) {
  struct Case {
    Vec2 velocity;
    float kept;
  };
  const Case cases[] = {
      {{3.f, 0.f}, 0.f},       // straight against (-1, 0): all x speed is lost
      {{0.3f, 0.954f}, 0.2f},  // right and steeply up
      {{-2.f, 0.5f}, 1.f},     // along the working direction
      {{0.f, 2.f}, 0.5f},      // no x speed counts as moving right; straight across keeps half
  };
  for (const Case& c : cases)
    EXPECT_NEAR(MagnetObj::KeptShare(c.velocity, {-1.f, 0.f}), c.kept, 1e-3f) << c.velocity.x << "," << c.velocity.y;
}

TEST_F(MagnetTest, IdleUntilPushedThenAWaveOfTwoSecondsThatIgnoresFurtherPushes) {
  EXPECT_FALSE(magnet->MagnetInUse);
  EXPECT_FALSE(Pulling(magnet));
  EXPECT_FALSE(magnet->area->enabled());
  EXPECT_FALSE(WavesShown(magnet));

  magnet->pushByUser();
  EXPECT_TRUE(magnet->MagnetInUse);
  EXPECT_TRUE(Pulling(magnet));
  EXPECT_TRUE(magnet->area->enabled());
  EXPECT_TRUE(WavesShown(magnet));
  Seconds(1.f);
  magnet->pushByUser();  // ignored: it does not lengthen the wave
  // This brings the wave to 1.9 s, and the next step to 2.1 s. Had the push at 1 s restarted the
  // two seconds, the magnet would still be on at that last check.
  Seconds(0.9f);
  EXPECT_TRUE(magnet->MagnetInUse);
  Seconds(0.2f);
  EXPECT_FALSE(magnet->MagnetInUse);
  EXPECT_FALSE(Pulling(magnet));
  EXPECT_FALSE(magnet->area->enabled());
  EXPECT_FALSE(WavesShown(magnet));
}

TEST_F(MagnetTest, AWavePullsABallInsideTheAreaTowardsTheMagnet) {
  Rigidbody2D* ball = Ball({1.5f, 0.f});
  Seconds(0.3f);  // (a ball left still for half a second falls asleep and is not seen by the area)
  EXPECT_NEAR(ball->position().x, 1.5f, 1e-4f) << "an idle magnet leaves the ball alone";
  magnet->pushByUser();
  Seconds(0.2f);
  EXPECT_LT(ball->position().x, 1.2f);
  EXPECT_LT(ball->velocity().x, 0.f);
  EXPECT_TRUE(magnet->PointerToCollision.get() == nullptr) << "a stand-in carries no Ball component";
}

// One second off and two on make a cycle of three: 3.3 s is 0.3 s into the second cycle and off,
// 4.4 s is 1.4 s into it and on.
TEST_F(MagnetTest, AnAutomaticMagnetIsOffForOneSecondAndOnForTwo) {
  MagnetObj* rhythm = Magnet("rhythm");
  struct Sample {
    float at;  // seconds since set-up
    bool on;
  };
  const Sample samples[] = {{0.5f, false}, {1.2f, true}, {2.9f, true}, {3.3f, false}, {4.4f, true}};
  // Set-up counts as one frame already run, so the first wait is shortened by that frame.
  float now = 1.f / 60.f;
  for (const Sample& s : samples) {
    Seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(rhythm->MagnetInUse, s.on) << s.at;
  }
}

TEST_F(MagnetTest, ASelfStartingMagnetStartsForABallHeadingAtItOnly) {
  MagnetObj* watcher = Magnet("watcher");
  EXPECT_EQ(watcher->gameObject().layer, 2);
  struct Case {
    const char* what;
    Vec2 velocity;
    bool starts;
  };
  // The magnet lies to the left of the ball, so a negative x speed heads at it. The starting case
  // comes last, so its wave cannot disturb the two cases that expect no start.
  const Case cases[] = {{"across", {0.f, 1.f}, false}, {"away", {1.f, 0.f}, false}, {"towards", {-1.f, 0.2f}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody2D* ball = Ball({21.5f, 0.f}, c.velocity);
    Frames(3);
    EXPECT_EQ(watcher->MagnetInUse, c.starts);
    Object::Destroy(&ball->gameObject());
    Seconds(2.5f);
  }
}

TEST_F(MagnetTest, AWaveEndsWhenTheBallIsAboutToPassTheLimitMarker) {
  MagnetObj* limited = Magnet("limited");
  Rigidbody2D* ball = Ball({-19.f, 0.f});
  limited->pushByUser();
  Frames(3);
  EXPECT_NEAR(limited->CollisionLimitDir.x, 1.5f, 1e-4f);
  EXPECT_TRUE(limited->MagnetInUse) << "0.5 s ahead, a ball pulled away from the marker stays short of it";
  EXPECT_TRUE(limited->checkSideTooltipConditions()) << "short of the marker, on the magnet's side";
  // At 3 units per second the ball would travel 1.5 units in the 0.5 s looked ahead, from about
  // -19 to -17.5, which takes it past the marker. The condition turns false at once; the wave
  // itself ends in the frames that follow.
  ball->SetVelocity({3.f, 0.f});
  EXPECT_FALSE(limited->checkSideTooltipConditions());
  Frames(2);
  EXPECT_FALSE(limited->MagnetInUse);
}

TEST_F(MagnetTest, TheDampingSlowsOnlyMotionAgainstTheWorkingDirection) {
  Rigidbody2D* ball = Ball({1.5f, 0.f});
  magnet->pushByUser();
  // The wave must be running and the ball noticed before the damping is called by hand.
  Frames(2);
  // Mostly rightward motion loses its whole x speed while y stays at 1. No frame runs between
  // setting the speed and reading it, so the pull cannot blur the result.
  ball->SetVelocity({3.f, 1.f});
  magnet->correctClampMagnetForce();
  EXPECT_NEAR(ball->velocity().x, 0.f, 1e-4f);
  EXPECT_NEAR(ball->velocity().y, 1.f, 1e-4f);
  ball->SetVelocity({-3.f, 1.f});
  magnet->correctClampMagnetForce();
  EXPECT_NEAR(ball->velocity().x, -3.f, 1e-4f);
}

TEST_F(MagnetTest, ABallEnteringDuringAWaveStopsTheAutomaticMagnetsAppearing) {
  magnet->pushByUser();
  Ball({1.5f, 0.f});
  Frames(2);
  EXPECT_TRUE(AutoMagnetObj::disableAppear);
  // The flag is static, so it is cleared by hand to show whether the second ball raises it again.
  // The wait after it outlasts the pushed wave.
  AutoMagnetObj::disableAppear = false;
  Seconds(2.f);
  Rigidbody2D* late = Ball({1.5f, 0.5f});
  MagnetObj* watcher = Magnet("watcher");
  late->SetPosition({21.5f, 0.f});  // into an area that is on between waves
  Frames(2);
  EXPECT_FALSE(watcher->MagnetInUse);
  EXPECT_FALSE(AutoMagnetObj::disableAppear) << "no wave ran when it entered";
}

TEST_F(MagnetTest, HidingTheMagnetMidWaveLeavesItReadyForTheNextOne) {
  magnet->pushByUser();
  Frames(5);
  // The wave is cut off inside SetActive itself, as the checks follow without a frame. The new
  // push also works at once, so no leftover timer blocks it.
  magnet->gameObject().SetActive(false);
  EXPECT_FALSE(magnet->MagnetInUse);
  EXPECT_FALSE(Pulling(magnet));
  magnet->gameObject().SetActive(true);
  magnet->pushByUser();
  EXPECT_TRUE(magnet->MagnetInUse);
}

TEST_F(MagnetTest, AClosePinnedBallIsHeldForTheHingeTime) {
  HingeJoint2D* hinge = magnet->GetComponent<HingeJoint2D>();
  magnet->pushByUser();
  Rigidbody2D* far = Ball({2.2f, 0.f});
  Frames(2);
  EXPECT_FALSE(hinge->enabled()) << "entered farther than CollisionHingeMinDist";
  // With the far ball removed, the hinge can only take hold of the near one.
  Object::Destroy(&far->gameObject());
  Frames(2);
  Rigidbody2D* near = Ball({0.6f, 0.f});
  Frames(2);
  EXPECT_TRUE(hinge->enabled());
  EXPECT_EQ(hinge->connectedBody.get(), near);
  // Roughly 0.65 s have passed since the push, well within the two-second wave, so the hinge lets
  // go by its own time and not because the wave ended.
  Seconds(0.55f);
  EXPECT_FALSE(hinge->enabled());
}

TEST_F(MagnetTest, TheButtonStartsTheWaveOnReleaseUnlessGreyedOutByItsGroup) {
  GameObject* holder = ObjectPaths::FindById("button");
  auto* button = holder->GetComponent<MagnetBut>();
  auto* sprite = holder->GetComponent<SpriteRenderer>();
  // The touch circle is 2.2 times a radius of 0.32, which is 0.704.
  EXPECT_NEAR(holder->GetComponent<CircleCollider2D>()->radius, 0.32f * 2.2f, 1e-4f);

  button->OnMouseDown();
  EXPECT_EQ(sprite->sprite, "magnet_button_pressed");
  EXPECT_FALSE(magnet->MagnetInUse);
  button->OnMouseUp();
  EXPECT_EQ(sprite->sprite, "magnet_button");
  EXPECT_TRUE(magnet->MagnetInUse);
  // Outlasts the wave just started; otherwise the later check that the greyed button starts
  // nothing would see this one still running.
  Seconds(2.1f);

  Rigidbody2D* ball = Ball({0.f, 40.f});
  Frames(2);
  EXPECT_FALSE(button->currState) << "the ball is inside the group's area";
  EXPECT_EQ(sprite->sprite, "magnet_button_disabled");
  button->OnMouseDown();
  button->OnMouseUp();
  EXPECT_FALSE(magnet->MagnetInUse);
  EXPECT_EQ(sprite->sprite, "magnet_button_disabled");

  ball->SetPosition({0.f, 45.f});
  Frames(2);
  EXPECT_TRUE(button->currState);
  EXPECT_EQ(sprite->sprite, "magnet_button");
}

}  // namespace
