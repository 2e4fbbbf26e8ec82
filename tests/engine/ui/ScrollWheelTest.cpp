/*
 * Checks that the mouse wheel scrolls the list under the pointer, stops at both ends and leaves
 * the list alone elsewhere. Each turn goes through the input queue and one frame, then the tests
 * read the normalized position, where 1 is the top and 0 the bottom.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"

namespace {

using Notes = std::vector<std::string>;

// The fixture's scroll view is 300 x 200 pixels at the canvas's scale of 1, centred at (270, 180);
// its content is 400 pixels taller.
class ScrollWheelTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load("ui_widgets");
    scroll = Get<ScrollRect>("#scroll");
    // A fatal failure here makes gtest skip the test body, so the tests use scroll without
    // checking it again.
    ASSERT_NE(scroll, nullptr);
  }
  void Wheel(Vec2 mouse, float lines) {
    // The move is queued ahead of the scroll so that the wheel acts at this position within the
    // same frame.
    Input::QueuePointer(Input::PointerAction::Move, mouse);
    Input::QueueScroll({0.f, lines});
    Frames(1);
  }
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollWheelTest, TheWheelOverTheViewScrollsItAndReportsLikeADrag) {
  // 2 lines x 40 units = 80 of the 400 hidden units, so the position falls by 0.2 from 1.
  Wheel({270, 230}, -2.f);  // towards the user, over a row of the list
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.8f) << "two lines of 40 units down";
  EXPECT_EQ(UiProbe::Notes(), (Notes{"level 0.8"}));
  EXPECT_FALSE(Input::pointerCapturedByUI) << "turning the wheel presses nothing";

  Wheel({270, 230}, 1.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.9f) << "away from the user: back up";
  Wheel({270, 230}, 50.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "stops at the top";
  Wheel({270, 230}, -50.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f) << "stops at the bottom";
}

TEST_F(ScrollWheelTest, TheWheelElsewhereLeavesTheViewAlone) {
  Wheel({270, 430}, -1.f);  // over the name field
  Wheel({20, 20}, -1.f);    // over nothing
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
  scroll->scrollSensitivity = 0.f;
  Wheel({270, 230}, -1.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "a sensitivity of 0 turns the wheel off";
  EXPECT_TRUE(UiProbe::Notes().empty());
}

TEST_F(ScrollWheelTest, SensitivityIsInCanvasUnitsPerLine) {
  scroll->scrollSensitivity = 100.f;
  // 100 of 400 units is a quarter of the way down.
  Wheel({270, 230}, -1.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
}

}  // namespace
