/*
 * Presses the pointer on a UI scene that lies over a physics collider and checks which of the two
 * hears it. World converts screen points so that the collider can be placed under the widgets. The
 * log of world events and the UI's own notes are then compared with what each point should give.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorldFixture.h"
#include "engine/ui/UiFixture.h"

namespace {

// The fixture's buttons scene over a world collider as large as the screen: a press the UI takes
// must not reach the collider as well.
struct CapturedPressCase {
  const char* name;
  Vec2 screen;
  bool worldPressed;
};

class CapturedPress : public UiFixture, public ::testing::WithParamInterface<CapturedPressCase> {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    CallLog().clear();
    // The flag is static and outlives a test, so it is cleared both before and after each one.
    Input::pointerCapturedByUI = false;
    Load("ui_buttons");
  }
  void TearDown() override {
    Input::pointerCapturedByUI = false;
    UiFixture::TearDown();
  }
  static Vec2 World(Vec2 screen) { return Input::screenToWorld ? Input::screenToWorld(screen) : screen; }
};

TEST_P(CapturedPress, ReachesTheWorldOnlyWhenNoWidgetTookIt) {
  Vec2 low = World({0, 0}), high = World({540, 960});
  // The two screen corners give the collider's centre and size. The absolute values keep the size
  // positive when an axis runs the other way in the world than on the screen.
  PhysicsWorldFixture::Wall("world", (low + high) * 0.5f, {std::abs(high.x - low.x), std::abs(high.y - low.y)});
  Frames(1);
  const CapturedPressCase& c = GetParam();
  Down(c.screen);
  Up(c.screen);
  std::vector<std::string> expected;
  if (c.worldPressed) expected = {"world:MouseDown", "world:MouseUp"};
  EXPECT_EQ(CallLog(), expected);
}

// Only a widget that can be pressed takes the press: a plain image and a disabled button let it
// through, while a button's label counts as the button.
INSTANTIATE_TEST_SUITE_P(Cases, CapturedPress,
                         ::testing::Values(CapturedPressCase{"OnAButton", {270, 480}, false},
                                           CapturedPressCase{"OnTheButtonsLabel", {200, 480}, false},
                                           CapturedPressCase{"OnNoUi", {20, 20}, true},
                                           CapturedPressCase{"OnAPlainImage", {200, 730}, true},
                                           CapturedPressCase{"OnADisabledButton", {270, 230}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the same fixture without a parameter, so GetParam must not be called here.
TEST_F(CapturedPress, AButtonPressedOverTheWorldStillClicks) {
  PhysicsWorldFixture::Wall("world", World({270, 480}), {1.f, 1.f});
  Frames(1);
  Down({270, 480});
  EXPECT_TRUE(Input::pointerCapturedByUI);
  Up({270, 480});
  EXPECT_TRUE(CallLog().empty());
  EXPECT_EQ(UiProbe::Notes(), (std::vector<std::string>{"count", "play"})) << "the button got its click";
}

}  // namespace
