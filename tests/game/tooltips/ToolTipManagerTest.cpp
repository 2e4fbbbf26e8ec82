/*
 * Drives the tooltip manager on the fixture's table to check where a text is shown, how long it
 * stays and what takes it away. ShowText passes a fresh text for the prop to the manager; the
 * cases then let frames or seconds pass and read the bubble, the menu's state, the active flag and
 * Time::timeScale. A text needs the HUD screen unless it is sent as a menu message, so cases set
 * the menu's state before they show one. The time scale is shared by the whole game, and the
 * fixture puts it back to 1 around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/BigTooltipContainerScript.h"
#include "game/tooltips/DummyTolltipExtends.h"
#include "game/tooltips/TooltipTableFixture.h"

namespace {

class ToolTipManagerTest : public TooltipTableFixture {
 protected:
  /// Shows text for the prop: a bubble with its tail on the right that does not pause.
  void ShowText(const std::string& text, bool needPause = false, bool noBigWindow = false, bool menuMsg = false,
                bool leftAlign = false) {
    // Show takes leftAlign before needPause, while this helper takes it last. All four flags are
    // bools, so a swapped pair would still compile.
    manager->Show(Find("prop"), Kind::point, MakeText(text), leftAlign, needPause, noBigWindow, menuMsg);
  }
  // Reads the big screen's text object directly, so a case can check the text before that screen
  // opens.
  std::string BigText() const { return manager->BigTooltipTextRect->GetComponent<Text>()->text; }
  GameObject* Tone() const { return manager->Extends()->ToneObject.get(); }
};

TEST_F(ToolTipManagerTest, TextsOfMoreThanThreeLinesGoToTheBigScreenAfterThreeSecondsOfGameTime) {
  struct Case {
    const char* name;
    std::string text;
    bool noBigWindow;
    bool bigScreen;
  };
  const Case cases[] = {
      {"three lines stay in the bubble", "one\ntwo\nthree", false, false},
      {"four lines go to the big screen", "one\ntwo\nthree\nfour", false, true},
      {"four lines kept in the bubble", "one\ntwo\nthree\nfour", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one table, and a big-screen case ends on BigTooltipScreen. Without this
    // return the next case would not start on the HUD screen.
    menu->HudContainer();
    Frames(1);
    Time::timeScale = 0.5f;  // the big screen waits for game time: six seconds of real time here
    ShowText(c.text, false, c.noBigWindow);
    EXPECT_EQ(BigText(), c.text) << "the big screen always gets the text";
    EXPECT_EQ(manager->BigTooltipShowed(), c.bigScreen);
    EXPECT_EQ(Bubble(), c.bigScreen ? "" : c.text) << "a long text is not shown in the bubble meanwhile";
    // 5.8 s at half speed are 2.9 s of game time, just short of the three the big screen waits
    // for.
    Seconds(5.8f);
    EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
    // 6.2 s in all make 3.1 s of game time, so the switch must fall within this step.
    Seconds(0.4f);
    EXPECT_EQ(menu->CurrentMenuState, c.bigScreen ? displayStates::BigTooltipScreen : displayStates::hudScreen);
    EXPECT_FALSE(manager->BigTooltipShowed());
    if (c.bigScreen) {
      EXPECT_FALSE(manager->TooltipShowed()) << "the big screen took it over";
    }
    Seconds(1.5f);  // every bubble is gone after 7 s
    EXPECT_EQ(Bubble(), "");
  }
}

TEST_F(ToolTipManagerTest, TheBigScreensContinueButtonReturnsToPlay) {
  ShowText("one\ntwo\nthree\nfour");
  // The time scale is 1 here, so 3.1 s take the game just past the three-second wait.
  Seconds(3.1f);
  ASSERT_EQ(menu->CurrentMenuState, displayStates::BigTooltipScreen);
  EXPECT_EQ(Time::timeScale, 0.f);
  GameObject* continueButton = GameObject::FindWithTag("BigTooltipBtn");
  ASSERT_NE(continueButton, nullptr);
  continueButton->GetComponent<Button>()->Press();
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
  EXPECT_TRUE(menu->gameActive);
  EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(ToolTipManagerTest, WithHelpOffNothingIsShown) {
  menu->TooltipChange(false);
  // One pausing text and one long text, so that both ways of showing are refused. The time scale
  // of 1 below shows that the refused pause did not halt play either.
  ShowText("hello", true);
  ShowText("one\ntwo\nthree\nfour");
  Frames(1);
  EXPECT_EQ(Bubble(), "");
  EXPECT_FALSE(manager->TooltipShowed());
  EXPECT_FALSE(manager->BigTooltipShowed());
  // A refused text does not use up the first message.
  EXPECT_TRUE(manager->IsFirstMsg());
  EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(ToolTipManagerTest, OffPlayOnlyMenuMessagesAreShown) {
  menu->changeDisplayState(displayStates::MenuScreen);
  ShowText("not now");
  EXPECT_EQ(Bubble(), "");
  ShowText("over the menu", false, false, true);
  EXPECT_EQ(Bubble(), "over the menu");
}

TEST_F(ToolTipManagerTest, APausingBubbleHaltsPlayOnTheHudScreenOnlyAndGivesItBack) {
  ShowText("wait", true);
  EXPECT_FALSE(menu->gameActive);
  EXPECT_EQ(Time::timeScale, 0.f);
  EXPECT_TRUE(Tone()->activeSelf()) << "the play field is dimmed";
  Seconds(7.1f);  // real time: it runs while the game stands
  EXPECT_EQ(Bubble(), "");
  EXPECT_FALSE(Tone()->activeSelf());
  EXPECT_TRUE(menu->gameActive);
  EXPECT_EQ(Time::timeScale, 1.f);

  // Over the level intro the menu is not on the HUD screen and game time runs on.
  menu->CurrentMenuState = displayStates::MenuScreen;
  menu->gameActive = false;
  Time::timeScale = 1.f;
  // As a menu message the text gets through off the HUD screen, yet its needPause must leave the
  // time scale at 1.
  ShowText("intro", true, false, true);
  EXPECT_EQ(Bubble(), "intro");
  EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(ToolTipManagerTest, ATapDismissesAPausingBubbleOnlyAfterTwoSecondsAndOneFrameLater) {
  ShowText("wait", true);
  // The first tap comes at 1.5 s and is let go before the check at a little over 1.9 s, so the
  // whole tap lies inside the two seconds in which taps are ignored.
  Seconds(1.5f);
  Mouse(Input::PointerAction::Down);
  Frames(3);
  Mouse(Input::PointerAction::Up);
  Seconds(0.4f);
  EXPECT_EQ(Bubble(), "wait") << "a tap in the first two seconds is ignored";
  // Now 2.2 s and a few frames have passed. That is beyond the two seconds but far from seven, so
  // only the tap can explain the bubble's end.
  Seconds(0.3f);
  Mouse(Input::PointerAction::Down);
  Frames(1);
  EXPECT_EQ(Bubble(), "wait") << "the request is taken in the next frame";
  Frames(1);
  Mouse(Input::PointerAction::Up);
  EXPECT_EQ(Bubble(), "");
  EXPECT_TRUE(menu->gameActive);

  // A bubble that does not pause is not tapped away.
  ShowText("look");
  // Three seconds are past the time in which taps are ignored and well short of the bubble's own
  // end, so a bubble still up shows that the tap had no effect.
  Seconds(3.f);
  Mouse(Input::PointerAction::Down);
  Frames(2);
  Mouse(Input::PointerAction::Up);
  Frames(1);
  EXPECT_EQ(Bubble(), "look");
}

TEST_F(ToolTipManagerTest, ABubbleStaysSevenSecondsOfRealTimeAndLeavesTheGamesSpeedAlone) {
  Time::timeScale = 3.f;  // the turbo is held
  ShowText("look");
  // Counted in game time at triple speed, seven seconds would be over after about 2.3 s. A bubble
  // still up at 6.9 s shows that its timer runs on real time.
  Seconds(6.9f);
  EXPECT_EQ(Bubble(), "look");
  Seconds(0.2f);
  EXPECT_EQ(Bubble(), "");
  EXPECT_FALSE(manager->TooltipShowed());
  EXPECT_EQ(Time::timeScale, 3.f) << "a bubble that did not halt play does not touch its speed";
}

TEST_F(ToolTipManagerTest, ANewBubbleReplacesTheOneUpAndTheOlderTimerStillEndsIt) {
  ShowText("first");
  Seconds(3.f);
  ShowText("second");
  EXPECT_EQ(Bubble(), "second");
  // Both showings count, although the second replaced the first while it was up.
  EXPECT_EQ(manager->tooltipcounter, 2);
  Seconds(1.f);
  // Read from the text component itself because Bubble() strips the trailing spaces that the
  // refreshes add.
  EXPECT_EQ(manager->SmallTooltipTextRect->GetComponent<Text>()->text, "second  ") << "refreshed twice";
  // This is 7.1 s after the first text but only 4.1 s after the second, whose own seven seconds
  // would run to the tenth.
  Seconds(3.1f);
  EXPECT_EQ(Bubble(), "") << "the first bubble's seven seconds are up";
}

TEST_F(ToolTipManagerTest, TheCloseControlAndTheMenuEndTheBubble) {
  ShowText("look");
  // HideToolTip only leaves a request, and the bubble stays until the next frame takes it.
  // PauseContainer below ends the bubble at once, with no frame between.
  manager->Extends()->HideToolTip();
  EXPECT_EQ(Bubble(), "look");
  Frames(1);
  EXPECT_EQ(Bubble(), "");

  ShowText("paused under the bubble", true);
  menu->PauseContainer();
  EXPECT_EQ(Bubble(), "") << "closing the menu's containers takes the bubble and its dimming";
  EXPECT_FALSE(Tone()->activeSelf());
  EXPECT_FALSE(manager->TooltipShowed());
}

TEST_F(ToolTipManagerTest, TheTailSideFollowsTheAlignment) {
  RectTransform* picture = manager->SmallTooltipTextRect->parent()->GetComponent<RectTransform>();
  // Left comes first, so the second round also shows that pivot and sprite change back.
  for (bool left : {true, false}) {
    ShowText("side", false, false, false, left);
    EXPECT_FLOAT_EQ(picture->pivot.x, left ? ToolTipManager::PivotLeftSided : ToolTipManager::PivotRightSided);
    EXPECT_EQ(picture->GetComponent<Image>()->sprite, left ? "tooltip_bubble_left" : "tooltip_bubble_right");
  }
}

TEST_F(ToolTipManagerTest, ScreenPositionsAreClampedIntoThePlacingArea) {
  DummyTolltipExtends* extras = manager->Extends();
  // The screen size is static and outlives the test. The loop uses EXPECT rather than ASSERT, so a
  // failed case still reaches the lines that restore it.
  const int savedW = Screen::width, savedH = Screen::height;
  struct Case {
    int width, height;
    Vec2 screen;
    Vec2 expected;  // canvas units (pixels here) from the canvas's lower-left corner
  };
  // The placing area lies between 2 % and 98 % of the width and 0 % and 92 % of the height.
  const Case cases[] = {
      {540, 960, {270.f, 480.f}, {270.f, 441.6f}},
      {540, 960, {-50.f, -50.f}, {10.8f, 0.f}},
      {540, 960, {5000.f, 5000.f}, {529.2f, 883.2f}},
      {540, 960, {540.f, 0.f}, {529.2f, 0.f}},
      // A landscape window: the layer keeps the play field's shape, 405 pixels wide in the middle.
      {1280, 720, {437.5f, 720.f}, {8.1f, 662.4f}},
      {1280, 720, {100.f, 360.f}, {8.1f, 331.2f}},
      {1280, 720, {842.5f, 0.f}, {396.9f, 0.f}},
  };
  for (const Case& c : cases) {
    Screen::width = c.width;
    Screen::height = c.height;
    // Heights are scaled into the area, not just cut off: 480 of 960 gives 0.92 * 480 = 441.6. In
    // the 1280x720 window the layer starts at (1280 - 405) / 2 = 437.5, so that x lands on the
    // left bound, 0.02 * 405 = 8.1, and so does 100, which lies outside the layer.
    Vec2 p = extras->GetCanvaspoint(c.screen.x, c.screen.y);
    EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.width << "x" << c.height << " at " << c.screen.x;
    EXPECT_NEAR(p.y, c.expected.y, 0.01f) << c.width << "x" << c.height << " at " << c.screen.y;
  }
  Screen::width = savedW;
  Screen::height = savedH;
}

TEST_F(ToolTipManagerTest, AProcessingMessageHidesTheContinueButtonUntilItIsDone) {
  // Starts from the pause screen rather than the HUD, so that the last check can tell a remembered
  // screen from a plain return to play.
  menu->PauseContainer();
  // Unlike a long text given to Show, this one opens the big screen at once, with no wait.
  manager->ShowBigTooltipProcessingInfo(MakeText("Please wait"));
  EXPECT_EQ(menu->CurrentMenuState, displayStates::BigTooltipScreen);
  EXPECT_EQ(BigText(), "Please wait");
  ASSERT_TRUE(manager->ContinueTooltipButton);
  EXPECT_FALSE(manager->ContinueTooltipButton->activeSelf());
  manager->HideBigTooltipProcessingInfo();
  EXPECT_TRUE(manager->ContinueTooltipButton->activeSelf());
  EXPECT_EQ(menu->CurrentMenuState, displayStates::GamePausedScreen) << "back to the screen shown before";
}

}  // namespace
