/*
 * Checks which object receives mouse-down and mouse-up callbacks when the pointer is pressed over
 * colliders. Events are queued on Input and take effect when a frame runs, after which the probes
 * attached by the fixture's builders have written to the log. A table of scenes covers the choice
 * between overlapping targets by layer, depth and age. The remaining tests cover release away from
 * the target, mapping from screen to world, and touch input.
 */
#include <gtest/gtest.h>

#include "PhysicsWorldFixture.h"
#include "engine/input/Input.h"

namespace {

// Targets share one place and size, covering -1 to 1 on both axes, so only layer, depth and order
// of creation can decide between them.
BoxCollider2D* Target(const std::string& name, int layer, float z, bool trigger = false) {
  BoxCollider2D* box = PhysicsWorldFixture::Wall(name, {0.f, 0.f}, {2.f, 2.f}, trigger);
  box->gameObject().layer = layer;
  box->transform().localPosition.z = z;
  return box;
}

class PointerCallbacksTest : public PhysicsWorldFixture {
 protected:
  // Input is global state, so each test starts with empty queues, mouse mode, no screen mapping
  // and no capture by the UI. The base set-up runs first because the engine must exist before the
  // test adjusts it.
  void SetUp() override {
    PhysicsWorldFixture::SetUp();
    Input::Reset();
    Input::touchMode = false;
    Input::screenToWorld = nullptr;
    Input::pointerCapturedByUI = false;
  }
  void TearDown() override {
    Input::Reset();
    Input::touchMode = false;
    Input::pointerCapturedByUI = false;
    PhysicsWorldFixture::TearDown();
  }
  // Queuing alone calls nobody; the frame that follows delivers the event. Press and release thus
  // fall in separate frames.
  void Press(Vec2 at) {
    Input::QueuePointer(Input::PointerAction::Down, at);
    Frames(1);
  }
  void Release(Vec2 at) {
    Input::QueuePointer(Input::PointerAction::Up, at);
    Frames(1);
  }
};

struct PickCase {
  const char* name;
  void (*build)();
  const char* pressed;  // empty: nobody
};

class PressPicks : public PointerCallbacksTest, public ::testing::WithParamInterface<PickCase> {};

// The pointer goes down and up at (0.5, 0.5), inside each Target() but off its centre. A single
// object is expected to get both calls.
TEST_P(PressPicks, TheColliderUnderThePointer) {
  GetParam().build();
  Press({0.5f, 0.5f});
  Release({0.5f, 0.5f});
  std::vector<std::string> expected;
  if (*GetParam().pressed)
    expected = {std::string(GetParam().pressed) + ":MouseDown", std::string(GetParam().pressed) + ":MouseUp"};
  // The whole log is compared, so a call to a second object or a repeated call fails the test as
  // surely as a missing one.
  EXPECT_EQ(Log(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PressPicks,
                         ::testing::Values(PickCase{"Single", [] { Target("a", 0, 0.f); }, "a"},
                                           PickCase{"TriggersCount", [] { Target("a", 0, 0.f, true); }, "a"},
                                           PickCase{"NearestToTheCamera",
                                                    [] {
                                                      // Lower z is nearer to the camera, so -1 beats 1.
                                                      // The nearer target is made last here, which on its
                                                      // own would also win a tie, but the depths differ.
                                                      Target("back", 0, 1.f);
                                                      Target("front", 0, -1.f);
                                                    },
                                                    "front"},
                                           PickCase{"TieGoesToTheLatest",
                                                    [] {
                                                      Target("first", 0, 0.f);
                                                      Target("second", 0, 0.f);
                                                    },
                                                    "second"},
                                           PickCase{"IgnoreRaycastNeverPressed", [] { Target("a", 2, 0.f); }, ""},
                                           PickCase{"TransparentOnlyWhenAlone", [] { Target("glass", 1, 0.f); },
                                                    "glass"},
                                           PickCase{"TransparentYieldsToOthers",
                                                    [] {
                                                      // The solid target is farther away, at z = 5 against
                                                      // -5, and is also the older one. It still wins, so
                                                      // layer 1 gives way before depth or age is
                                                      // considered.
                                                      Target("solid", 0, 5.f);
                                                      Target("glass", 1, -5.f);
                                                    },
                                                    "solid"},
                                           PickCase{"MissElsewhere",
                                                    [] {
                                                      // This wall covers 9.5 to 10.5 on both axes, far
                                                      // from the press, and its probe would log any call
                                                      // made by mistake.
                                                      PhysicsWorldFixture::Wall("far", {10.f, 10.f}, {1.f, 1.f});
                                                    },
                                                    ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerCallbacksTest, ReleaseGoesToThePressedObjectEvenAfterMovingAway) {
  Target("a", 0, 0.f);
  // The release lands on this wall, which covers x from 4 to 6 and has a probe of its own. A
  // mouse-up sent to whatever lies under the pointer would therefore show as "b:MouseUp".
  Wall("b", {5.f, 0.f}, {2.f, 2.f});
  Press({0.f, 0.f});
  Input::QueuePointer(Input::PointerAction::Move, {5.f, 0.f});
  Frames(1);
  Release({5.f, 0.f});
  EXPECT_EQ(Log(), (std::vector<std::string>{"a:MouseDown", "a:MouseUp"}));
}

TEST_F(PointerCallbacksTest, ScreenPointsAreMappedToTheWorld) {
  Wall("a", {3.f, 3.f}, {1.f, 1.f});
  // Screen point 300 becomes 3 in the world, the centre of a wall that covers 2.5 to 3.5. Used
  // unmapped, the point would miss it.
  Input::screenToWorld = [](Vec2 screen) { return screen / 100.f; };
  Press({300.f, 300.f});
  Release({300.f, 300.f});
  EXPECT_EQ(Log(), (std::vector<std::string>{"a:MouseDown", "a:MouseUp"}));
}

TEST_F(PointerCallbacksTest, TouchModeUsesTheFirstFinger) {
  Target("a", 0, 0.f);
  Input::touchMode = true;
  // Finger events are queued directly because Press() and Release() queue pointer events. The
  // frame between down and up lets each be handled on its own.
  Input::QueueFinger(0, Input::PointerAction::Down, {0.f, 0.f}, 1.f);
  Frames(1);
  Input::QueueFinger(0, Input::PointerAction::Up, {0.f, 0.f}, 1.f);
  Frames(1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"a:MouseDown", "a:MouseUp"}));
}

}  // namespace
