/*
 * Plays the plane bonus from the HUD to the boosted ball. The slider picks a column, a second
 * button press or a launched ball starts the flight, and the plane shoots a bubble at a ball
 * within reach, which speeds that ball up at once or over time. Some tests go through real pointer
 * input, while others call the plane or a copied bubble directly to isolate one step. The flight
 * count is shared by the button, the slider and the level's limit, so several tests check it along
 * the way.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ball/Ball.h"
#include "game/mechanisms/MoverFixture.h"
#include "game/mechanisms/PlaneBubbleItem.h"
#include "game/mechanisms/PlaneObj.h"
#include "game/menus/HudContainerScript.h"
#include "support/SoundProbe.h"

namespace {

/// The plane table: the game's plane, HUD, catapult and ball; the plane's columns run from x -1.8
/// to 1.8, its flights from y -4.4 up to 4.0 in 2 s, and the level allows two flights.
class PlaneTest : public MoverFixture {
 protected:
  void SetUp() override {
    // The table must be loaded first, since the menu instance used next comes from it.
    Load("plane_table.json");
    GameMenu::instance()->ActivatePlaneHud();
    Frames(1);
  }
  // These accessors look the objects up on each call and keep no pointer, so they stay right when
  // a test reloads the table midway.
  static PlaneObj* plane() { return PlaneObj::LevelPlaneInstance(); }
  static HudContainerScript* hud() { return GameMenu::hudContainerScriptStatic.get(); }
  static Slider* slider() { return hud()->sliderPlane.get(); }
  static Button* button() { return hud()->buttonPlane.get(); }
  static Ball* ball() { return GameManager::_Instance->plBall->GetComponent<Ball>(); }
  static int Bubbles() { return static_cast<int>(Object::FindObjectsOfType<PlaneBubbleItem>().size()); }

  /// A press and release on a HUD widget where the player sees it.
  void TapWidget(const Component& widget) {
    Frames(1);  // a widget just shown is laid out in its first frame
    // The tap is given in screen coordinates, unlike Pointer, which takes a world point.
    Vec2 at = widget.GetComponent<RectTransform>()->screenRect().center();
    for (const char* action : {"down", "up"}) {
      nlohmann::json line = {{"cmd", "pointer"}, {"action", action}, {"screen", {at.x, at.y}}};
      EXPECT_TRUE(runner->Execute(line.dump()).value("ok", false));
      Frames(1);
    }
  }
  /// The ball on the catapult sent straight up with a full pull.
  void LaunchStraightUp() {
    Vec2 hook{0.f, -2.4f};
    Pointer("down", {0.f, -2.5f});
    // Four even steps of 0.9 take the pull through y -3.3, -4.2, -5.1 and -6; x stays 0, which
    // makes the shot vertical. With the press and the release this uses six frames.
    for (int i = 1; i <= 4; ++i) Pointer("move", Vec2::Lerp(hook, {0.f, -6.f}, i / 4.f));
    Pointer("up", {0.f, -6.f});
  }
  /// A bubble copied from the plane's template at a point, flying to a ball.
  PlaneBubbleItem* BubbleAt(Vec2 at, Ball* target) {
    PlaneBubbleItem* bubble = Object::Instantiate(*plane()->EmitBubble, Vec3(at.x, at.y), 0.f);
    // The target is set before the copy is switched on, so the bubble has a ball from its first
    // active frame.
    bubble->assignedObj = target;
    bubble->gameObject().SetActive(true);
    return bubble;
  }
};

TEST_F(PlaneTest, TheSliderChoosesTheColumnBetweenTheBounds) {
  struct Case {
    float slider;
    float x;
  };
  // The column is -1.8 + 3.6 * slider, so 0.5 lands on 0; the height stays at the start of the
  // flight.
  for (const Case& c : {Case{0.f, -1.8f}, Case{0.5f, 0.f}, Case{1.f, 1.8f}}) {
    SCOPED_TRACE(c.slider);
    slider()->SetValue(c.slider);
    EXPECT_NEAR(plane()->NextCalculatedStartPos.x, c.x, 1e-5f);
    EXPECT_NEAR(plane()->NextCalculatedStartPos.y, -4.4f, 1e-5f);
    EXPECT_NEAR(Find<Transform>("column")->position().x, c.x, 1e-5f) << "the lane shows the column";
  }
  // The slider was left at 1 by the last case, hence the flight at 1.8.
  plane()->PlaneActivate(true);
  Frames(4);
  EXPECT_NEAR(plane()->transform().position().x, 1.8f, 1e-4f) << "the flight takes the chosen column";
}

TEST_F(PlaneTest, TheFirstPressShowsTheSliderTheSecondLaunchesAndTheFlightEndsAtTheMarker) {
  EXPECT_FALSE(plane()->gameObject().activeSelf()) << "hidden until a flight";
  TapWidget(*button());
  EXPECT_TRUE(slider()->gameObject().activeSelf());
  EXPECT_TRUE(Object("column")->activeSelf());
  EXPECT_FALSE(plane()->gameObject().activeSelf()) << "the first press only shows the slider";

  TapWidget(*button());
  Frames(3);
  EXPECT_TRUE(plane()->EnablePlaneMove);
  EXPECT_EQ(PlaneObj::ActivationPlaneCount(), 1);
  EXPECT_FALSE(slider()->gameObject().activeSelf());
  EXPECT_FALSE(Object("column")->activeSelf());
  EXPECT_TRUE(plane()->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_EQ(hud()->PlaneText->text, "1X");
  EXPECT_FALSE(button()->interactable) << "no use of the button while the plane flies";

  Seconds(1.f);
  // currVertPos is the flown share of the 8.4 units between -4.4 and 4.0; halfway the plane is at
  // -0.2.
  EXPECT_NEAR(plane()->transform().position().y, -4.4f + 8.4f * plane()->currVertPos, 1e-3f);
  EXPECT_GT(plane()->transform().position().y, -0.5f);
  TapWidget(*button());
  EXPECT_EQ(PlaneObj::ActivationPlaneCount(), 1) << "a press during the flight does nothing";

  // Together with the second before it this passes the two seconds of a flight.
  Seconds(1.2f);
  EXPECT_FALSE(plane()->gameObject().activeSelf()) << "hidden again at the marker's height";
  EXPECT_TRUE(button()->interactable);
  EXPECT_EQ(plane()->currVertPos, 0.f);
}

TEST_F(PlaneTest, TheSliderLetGoArmsThePlaneForTheNextLaunchedBall) {
  TapWidget(*button());
  TapWidget(*slider());
  Frames(10);
  // Armed means the object is active but neither drawn nor moving, so these three checks belong
  // together.
  EXPECT_TRUE(plane()->gameObject().activeSelf()) << "armed";
  EXPECT_FALSE(plane()->EnablePlaneMove) << "waiting for a launched ball";
  EXPECT_FALSE(plane()->GetComponent<SpriteRenderer>()->enabled());
  // Letting go a second time must not queue a second flight; the count after the launch shows
  // that.
  TapWidget(*slider());
  LaunchStraightUp();
  Frames(6);
  EXPECT_TRUE(plane()->EnablePlaneMove);
  EXPECT_EQ(PlaneObj::ActivationPlaneCount(), 1) << "one flight however often the slider was let go";
}

TEST_F(PlaneTest, TheButtonGoesWhenTheLastAllowedFlightStarts) {
  for (int flight = 1; flight <= 2; ++flight) {
    SCOPED_TRACE(flight);
    // Two calls stand for two button presses: the first brings up the slider, the second starts
    // the flight.
    plane()->ShowActivationButton();
    plane()->ShowActivationButton();
    Frames(3);
    EXPECT_TRUE(plane()->EnablePlaneMove);
    // With two flights allowed the button survives the start of the first and disappears at the
    // start of the second, before that flight is over.
    EXPECT_EQ(button()->gameObject().activeSelf(), flight < 2);
    Seconds(2.2f);
  }
  // The count falls back to 0 once the last flight is over, which lets the next bonus start from
  // the full allowance.
  EXPECT_EQ(PlaneObj::ActivationPlaneCount(), 0) << "counted afresh for the next bonus";
  GameMenu::instance()->ActivatePlaneHud();
  EXPECT_TRUE(button()->gameObject().activeSelf()) << "a plane-bonus hole offers it again";
}

TEST_F(PlaneTest, AFlightShootsOneBubbleAndNeverAtTheSameBallTwice) {
  Ball* flying = ball();
  plane()->ShowActivationButton();
  plane()->ShowActivationButton();
  LaunchStraightUp();
  int most = 0;
  // Gives the plane half a second to come within reach, and stops at the first bubble so that its
  // target can be checked while it still flies.
  for (int i = 0; i < 30 && Bubbles() == 0; ++i) Frames(1);
  ASSERT_EQ(Bubbles(), 1) << "the ball came within reach";
  ASSERT_EQ(plane()->SelectedBalls.size(), 1u);
  EXPECT_EQ(plane()->SelectedBalls[0].get(), flying);
  EXPECT_TRUE(plane()->AlreadyBubblePush);
  plane()->AlreadyBubblePush = false;  // even a flight free to shoot again skips a ball it shot at
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // The highest count is kept because a bubble may hit and vanish before the loop ends. A second
    // bubble fired after the first was spent would still read 1, so the list of selected balls is
    // checked as well.
    most = std::max(most, Bubbles());
  }
  EXPECT_EQ(most, 1);
  EXPECT_EQ(plane()->SelectedBalls.size(), 1u);
}

TEST_F(PlaneTest, AnImmediateBoostDoublesTheSpeedUpToTheLimit) {
  struct Case {
    Vec2 velocity;
    float speed;
  };
  LaunchStraightUp();
  Seconds(0.3f);
  Ball* b = ball();
  // Speed 7 would double to 14 and is held at 10, 3 becomes 6, and (-3, -4) with length 5 reaches
  // exactly 10.
  for (const Case& c : {Case{{7.f, 0.f}, 10.f}, Case{{0.f, 3.f}, 6.f}, Case{{-3.f, -4.f}, 10.f}}) {
    PlaneBubbleItem* bubble = BubbleAt({0.f, 0.f}, b);
    bubble->powerMultiply = 2.f;
    bubble->AbsoluteVelocityLimit = 10.f;
    b->rb->SetVelocity(c.velocity);
    bubble->ImmediateBoost(*b);
    EXPECT_NEAR(b->rb->velocity().magnitude(), c.speed, 1e-4f) << c.velocity.x << "," << c.velocity.y;
    // The dot product of two unit vectors is 1 when they point the same way, so the boost changes
    // the length and not the direction.
    EXPECT_NEAR(Vec2::Dot(b->rb->velocity().normalized(), c.velocity.normalized()), 1.f, 1e-5f);
    // The spent bubble is gone only after a frame has run, so the count is taken after it.
    Frames(1);
    EXPECT_EQ(Bubbles(), 0) << "the bubble is spent";
  }
}

TEST_F(PlaneTest, ABubbleReachesItsBallBoostsItAndPlaysThePhaser) {
  LaunchStraightUp();
  Seconds(0.3f);
  Ball* b = ball();
  SoundProbe::Keys();
  BubbleAt(b->rb->position() + Vec2(1.f, 0.f), b);
  float before = b->rb->velocity().magnitude();
  // The bubble destroys itself on arrival, so its disappearance marks the hit; the loop gives it
  // one second to cover one unit.
  for (int i = 0; i < 60 && Bubbles() > 0; ++i) Frames(1);
  EXPECT_EQ(Bubbles(), 0);
  EXPECT_GT(b->rb->velocity().magnitude(), before);
  EXPECT_EQ(SoundProbe::Count(SoundProbe::Keys(), "phaser"), 1);
}

TEST_F(PlaneTest, ATimedBoostRunsItsTicksAndEnds) {
  LaunchStraightUp();
  Seconds(0.3f);
  Ball* b = ball();
  PlaneBubbleItem* bubble = BubbleAt({0.f, 0.f}, b);
  bubble->forceDuration = 0.5f;
  const int children = b->transform().childCount();
  // The timed boost works from the ball's smoothed motion and not from its current velocity:
  // direction (0, 1) at 3, doubled, gives the 6 checked below. The doubling comes from the copied
  // template, as this test sets no multiplier.
  b->prevInertiaVec = {0.f, 1.f};
  b->prevInertiaVal = 3.f;
  bubble->TimedBoost(*b);
  EXPECT_NEAR(b->rb->velocity().y, 6.f, 1e-4f) << "the smoothed speed doubled";
  // The bubble is merely hidden here; its object must live on to run the ticks until 0.5 s have
  // passed.
  EXPECT_FALSE(bubble->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_EQ(b->transform().childCount(), children + 1) << "the burst glows on the ball";
  Seconds(0.3f);
  EXPECT_EQ(Bubbles(), 1) << "still running";
  Seconds(0.4f);
  EXPECT_EQ(Bubbles(), 0);
  EXPECT_EQ(b->transform().childCount(), children);
}

TEST_F(PlaneTest, ABubbleWhoseBallIsGoneDestroysItself) {
  struct Case {
    const char* name;
    float forceDuration;
  };
  for (const Case& c : {Case{"flying to it", 0.f}, Case{"boosting it over time", 0.5f}}) {
    SCOPED_TRACE(c.name);
    // The previous case destroyed the ball, so the table is torn down and loaded again. The
    // tear-down goes first to release the old scene, and the framework's own tear-down later
    // matches the last set-up.
    TearDown();
    SetUp();
    LaunchStraightUp();
    Seconds(0.3f);
    Ball* gone = ball();
    PlaneBubbleItem* bubble = BubbleAt({-2.f, -4.f}, gone);
    // Far away and nearly still, the bubble cannot reach the ball, so it cannot vanish through a
    // normal hit.
    bubble->MoveSpeed = 0.01f;
    bubble->forceDuration = c.forceDuration;
    Frames(1);
    // A zero duration leaves the bubble in flight; otherwise the boost is already running when the
    // ball is destroyed.
    if (c.forceDuration > 0.f) bubble->TimedBoost(*gone);
    Object::Destroy(&gone->gameObject());
    Seconds(0.7f);
    EXPECT_EQ(Bubbles(), 0);
  }
}

}  // namespace
