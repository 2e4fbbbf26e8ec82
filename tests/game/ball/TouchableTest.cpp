/*
 * Feeds hand-made touches and mouse events into the input queue, runs frames of a level and
 * compares the touch component's state afterwards. A touch test calls StartTouch first and then
 * Step, where each call describes one whole frame: a finger left out of the list is absent from
 * that frame. Gestures build up over several steps, so the order of the steps and the heights in
 * them carry the meaning. Mouse tests call StartPlay directly and queue pointer actions instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/level/LevelFixture.h"

namespace {

// Leaves deltaPosition as Touch sets it up; a test that checks the delta fills it in on the
// returned value before queueing it.
Touch Finger(int id, TouchPhase phase, Vec2 at, float pressure = 1.f, int taps = 1) {
  Touch t;
  t.fingerId = id;
  t.phase = phase;
  t.position = at;
  t.pressure = pressure;
  t.tapCount = taps;
  return t;
}

class TouchableTest : public LevelFixture {
 protected:
  void StartTouch() {
    // Set before play starts, because starting play is what carries this setting over to
    // Input::touchMode.
    touch->useSensoredTouch = true;
    StartPlay();
  }
  /// One frame with exactly these touches.
  void Step(std::vector<Touch> touches) {
    Input::QueueTouches(std::move(touches));
    Frames(1);
  }
  /// Two fingers moving, at the given heights as fractions of the screen height.
  void TwoMoving(float y0, float y1) {
    float h = static_cast<float>(Screen::height);
    // The x positions stay fixed, so between two calls only the heights change the spread and the
    // midpoint.
    Step({Finger(0, TouchPhase::Moved, {100.f, y0 * h}), Finger(1, TouchPhase::Moved, {300.f, y1 * h})});
  }
};

TEST_F(TouchableTest, HeldFingerIsFollowedAndKeepsItsPointAfterLifting) {
  StartTouch();
  EXPECT_TRUE(Input::touchMode) << "the scene's setting decides how pointer events arrive";
  Step({Finger(0, TouchPhase::Began, {100.f, 200.f}, 0.7f)});
  EXPECT_EQ(touch->InnerselectedTouch, 0);
  EXPECT_TRUE(touch->onetap);
  EXPECT_TRUE(touch->PlaceKey());
  Step({Finger(0, TouchPhase::Stationary, {100.f, 200.f}, 0.7f, 0)});
  EXPECT_FALSE(touch->onetap) << "a tap count of 0 is no tap";
  EXPECT_FLOAT_EQ(touch->pressure, 0.7f);
  Touch moved = Finger(0, TouchPhase::Moved, {130.f, 260.f});
  moved.deltaPosition = {30.f, 60.f};
  Step({moved});
  EXPECT_EQ(touch->touchPos(), (Vec2{130.f, 260.f}));
  EXPECT_EQ(touch->touchDelta(), (Vec2{30.f, 60.f}));
  EXPECT_EQ(touch->SelTouchStartPoint, (Vec2{100.f, 200.f}));
  Step({Finger(0, TouchPhase::Ended, {130.f, 260.f})});
  EXPECT_EQ(touch->InnerselectedTouch, -1);
  EXPECT_FALSE(touch->isTouchHandled());
  EXPECT_EQ(touch->touchPos(), (Vec2{130.f, 260.f}));
}

TEST_F(TouchableTest, HarderPressTakesOverAndACancelledTouchLeavesNoStaleIndex) {
  StartTouch();
  Step({Finger(0, TouchPhase::Began, {10.f, 10.f}, 0.4f), Finger(1, TouchPhase::Began, {50.f, 50.f}, 0.9f)});
  EXPECT_EQ(touch->InnerselectedTouch, 1);
  EXPECT_EQ(touch->touchPos(), (Vec2{50.f, 50.f}));
  // Finger 1 is still in this frame's list, so index 1 stays valid although its touch was
  // cancelled.
  Step({Finger(0, TouchPhase::Moved, {10.f, 10.f}, 0.4f), Finger(1, TouchPhase::Canceled, {50.f, 50.f})});
  EXPECT_EQ(touch->InnerselectedTouch, 1) << "a cancelled touch does not end the selection";
  Step({Finger(0, TouchPhase::Moved, {12.f, 12.f}, 0.4f)});
  EXPECT_EQ(touch->InnerselectedTouch, -1) << "index 1 is past the end of this frame's list";
}

TEST_F(TouchableTest, FingersMovingApartZoomUntilOneLifts) {
  StartTouch();
  // The first spread, 0.50 - 0.40 = 0.1, becomes the zoom value and the base for the growth
  // checked below.
  TwoMoving(0.40f, 0.50f);
  EXPECT_TRUE(touch->is_zooming_process);
  EXPECT_NEAR(touch->zoom, 0.1f, 1e-4f);
  TwoMoving(0.30f, 0.60f);
  EXPECT_FALSE(touch->is_zooming) << "0.2 more is within the threshold";
  // The spread is now 0.45. That is only 0.15 more than the step before but 0.35 more than the
  // first one, so growth counts from the start of the gesture.
  TwoMoving(0.20f, 0.65f);
  EXPECT_TRUE(touch->is_zooming);
  // The spread falls back to 0.30, the same value that was too small to set the flag two steps
  // earlier.
  TwoMoving(0.25f, 0.55f);
  EXPECT_TRUE(touch->is_zooming) << "the flag stays while the fingers stay";
  float h = static_cast<float>(Screen::height);
  Step({Finger(0, TouchPhase::Ended, {100.f, 0.25f * h}), Finger(1, TouchPhase::Stationary, {300.f, 0.55f * h})});
  EXPECT_FALSE(touch->is_zooming);
  EXPECT_FALSE(touch->is_zooming_process);
}

struct ListingCase {
  const char* name;
  bool locked;
  float expected;
};

TEST_F(TouchableTest, TwoFingersMovedUpTogetherListVertically) {
  const ListingCase cases[] = {{"free gestures", false, 0.15f}, {"locked gestures keep the old value", true, 0.f}};
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new level, or the lock and the gesture of the previous case would carry
    // over.
    Restart();
    StartTouch();
    if (c.locked) touch->DisableFreeActions(true);
    TwoMoving(0.30f, 0.40f);  // midpoint 0.35 starts the gesture
    TwoMoving(0.38f, 0.48f);  // 0.08 up: not yet a listing
    EXPECT_EQ(touch->verticalListing, 0.f);
    TwoMoving(0.45f, 0.55f);  // 0.15 up
    EXPECT_NEAR(touch->verticalListing, c.expected, 1e-4f);
    Step({});
    EXPECT_NEAR(touch->verticalListing, c.expected, 1e-4f) << "the gesture ends only when a touch ends";
    float h = static_cast<float>(Screen::height);
    // One ended touch is enough to finish the gesture and clear the value, in the locked case too.
    Step({Finger(0, TouchPhase::Ended, {100.f, 0.45f * h})});
    EXPECT_EQ(touch->verticalListing, 0.f) << "no gesture runs";
    // The midpoint is 0.15. Measured from the old start at 0.35 it would give -0.2, so a zero
    // shows that the start point was taken anew.
    TwoMoving(0.10f, 0.20f);  // a new gesture far below the last one starts without a jump
    EXPECT_EQ(touch->verticalListing, 0.f);
  }
}

TEST_F(TouchableTest, SecondLockRequestIsIgnoredWhileTheFirstRuns) {
  StartTouch();
  // True asks for the long lock and false for the short one. The checks fall at 0.5 s, inside the
  // long lock, and at 2.1 s, after it.
  touch->DisableFreeActions(true);
  touch->DisableFreeActions(false);
  Seconds(0.5f);
  EXPECT_TRUE(touch->disablefreeActions) << "the short lock did not replace the long one";
  Seconds(1.6f);
  EXPECT_FALSE(touch->disablefreeActions);
  touch->DisableFreeActions(false);
  EXPECT_TRUE(touch->disablefreeActions);
  Frames(2);
  EXPECT_FALSE(touch->disablefreeActions);
}

TEST_F(TouchableTest, ClosestTouchInWorldAmongPressedOnes) {
  StartTouch();
  // Scales pixels to world units, which puts the fingers at (1, 1), (3, 3) and (5, 5).
  Input::screenToWorld = [](Vec2 p) { return p * 0.01f; };
  Step({Finger(0, TouchPhase::Began, {100.f, 100.f}), Finger(1, TouchPhase::Moved, {300.f, 300.f}),
        Finger(2, TouchPhase::Stationary, {500.f, 500.f})});
  // The moving finger lies exactly on the asked point and is still passed over. The two others are
  // equally far away, and the earlier one in the list wins.
  EXPECT_EQ(touch->GetCursorPosClosest({3.f, 3.f}), (Vec2{100.f, 100.f})) << "a moving touch is no candidate";
  EXPECT_EQ(touch->GetCursorPosClosest({4.5f, 4.5f}), (Vec2{500.f, 500.f}));
  // With only a moving touch there is no candidate left, so the answer falls back to the priority
  // point.
  Step({Finger(1, TouchPhase::Moved, {300.f, 300.f})});
  EXPECT_EQ(touch->GetCursorPosClosest({3.f, 3.f}), touch->PriorityPointerPoint);
  // The hook does not belong to the fixture, so it is cleared by hand to keep it out of later
  // tests.
  Input::screenToWorld = nullptr;
}

TEST_F(TouchableTest, MouseModeReadsTheLeftButton) {
  StartPlay();
  EXPECT_FALSE(Input::touchMode);
  EXPECT_FLOAT_EQ(touch->pressure, 1.f);
  EXPECT_EQ(touch->GetCursorPosClosest({0.f, 0.f}), (Vec2{1000.f, 1000.f})) << "no button held";
  EXPECT_TRUE(touch->isTouchHandled());
  Input::QueuePointer(Input::PointerAction::Down, {40.f, 50.f});
  Frames(1);
  EXPECT_TRUE(touch->PlaceKey());
  EXPECT_EQ(touch->GetCursorPosClosest({0.f, 0.f}), (Vec2{40.f, 50.f}));
  Input::QueuePointer(Input::PointerAction::Move, {45.f, 70.f});
  Frames(1);
  EXPECT_EQ(touch->touchPos(), (Vec2{45.f, 70.f}));
  EXPECT_EQ(touch->touchDelta(), (Vec2{5.f, 20.f}));
  EXPECT_EQ(touch->GetCursorPos(), (Vec2{45.f, 70.f}));
}

TEST_F(TouchableTest, BusyForTwoSecondsOfGameTimeAfterAnOtherAction) {
  StartPlay();
  // Longer than the two-second window, so nothing counted from the start of play can still read as
  // busy.
  Seconds(2.5f);
  EXPECT_FALSE(touch->ISAnyOtherAction());
  touch->OtherActionEvent();
  Seconds(1.5f);
  EXPECT_TRUE(touch->ISAnyOtherAction());
  Seconds(0.6f);
  EXPECT_FALSE(touch->ISAnyOtherAction());
}

}  // namespace
