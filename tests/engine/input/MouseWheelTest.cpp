/*
 * Feeds wheel movement into Input, either directly through QueueScroll or as SDL events through
 * InputModule::Translate, and reads it back from mouseScrollDelta. Each test runs a frame between
 * feeding and reading, because the delta belongs to a single frame.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "support/EngineFixture.h"

namespace {

class MouseWheelTest : public EngineFixture {};

// Fills the precise fields and the whole-number ones alike. The cast cuts 0.25 to 0, so the smooth
// case can pass only if the precise field is read.
SDL_Event Wheel(float x, float y, bool flipped) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = x;
  e.wheel.preciseY = y;
  e.wheel.x = static_cast<Sint32>(x);
  e.wheel.y = static_cast<Sint32>(y);
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

TEST_F(MouseWheelTest, LinesAddUpWithinAFrameAndAreGoneTheNextOne) {
  Input::QueueScroll({0.f, 1.f});
  Input::QueueScroll({0.5f, 2.f});
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0.5f, 3.f}));
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{}));
}

struct WheelCase {
  const char* name;
  bool flipped;
  Vec2 reported;
  Vec2 lines;
};

class WheelDirection : public MouseWheelTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelDirection, IsTheWayTheWheelTurnedWhateverTheSystemSetting) {
  const WheelCase& c = GetParam();
  EXPECT_TRUE(InputModule::Translate(Wheel(c.reported.x, c.reported.y, c.flipped)));
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelDirection,
                         ::testing::Values(WheelCase{"AwayNormal", false, {0.f, 1.f}, {0.f, 1.f}},
                                           WheelCase{"TowardsNormal", false, {0.f, -2.f}, {0.f, -2.f}},
                                           WheelCase{"AwayFlipped", true, {0.f, -1.f}, {0.f, 1.f}},
                                           WheelCase{"SidewaysFlipped", true, {1.5f, 0.f}, {-1.5f, 0.f}},
                                           WheelCase{"SmoothNormal", false, {0.f, 0.25f}, {0.f, 0.25f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseWheelTest, OtherEventsAreLeftToTheWindowLoop) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // False means that the event was not taken, and the frame after it must show no scroll.
  EXPECT_FALSE(InputModule::Translate(key));
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{}));
}

}  // namespace
