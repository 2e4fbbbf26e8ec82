/*
 * Checks which UI element gets a pointer press, when that press becomes a click, and when the UI
 * claims the pointer from the world. The tests load a scene of buttons, play pointer events one
 * frame at a time and read the notes that clicks leave in UiProbe. The notes list and the Input
 * flags are static, so they carry over from one step to the next.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"

namespace {

class PointerRoutingTest : public UiFixture {};

// The notes are compared in call order; captured is expected both while held and in the release
// frame, so a press dragged off its button still counts as captured although it clicks nothing.
struct PressCase {
  const char* what;
  Vec2 down;
  Vec2 up;
  std::vector<std::string> notes;
  bool captured;
};

TEST_F(PointerRoutingTest, TopmostTargetGetsThePressInMouseAndTouchMode) {
  const std::vector<PressCase> cases = {
      {"a button, through its raycast label", {270, 480}, {270, 480}, {"count", "play"}, true},
      {"released off the button", {270, 480}, {270, 600}, {}, true},
      {"released elsewhere on it", {270, 480}, {360, 450}, {"count", "play"}, true},
      {"a plain image covering a button", {190, 730}, {190, 730}, {}, false},
      {"the uncovered part of that button", {340, 730}, {340, 730}, {"under"}, true},
      {"a button that is not interactable", {270, 230}, {270, 230}, {}, false},
      {"an inactive button", {270, 80}, {270, 80}, {}, false},
      {"empty canvas", {40, 900}, {40, 900}, {}, false},
  };
  for (bool touch : {false, true}) {
    for (const PressCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (touch ? " (touch)" : " (mouse)"));
      // A fresh scene for each case and mode keeps a press from affecting the next one.
      Load("ui_buttons");
      Input::touchMode = touch;
      UiProbe::Notes().clear();
      Down(c.down);
      EXPECT_EQ(Input::pointerCapturedByUI, c.captured) << "while held";
      Move(c.up);
      Up(c.up);
      EXPECT_EQ(Input::pointerCapturedByUI, c.captured) << "through the frame of the release";
      EXPECT_EQ(UiProbe::Notes(), c.notes);
      // Capture outlasts the release by design of the check: it holds in the frame that handles Up
      // and is gone one frame later.
      Frames(1);
      EXPECT_FALSE(Input::pointerCapturedByUI) << "released";
    }
  }
}

TEST_F(PointerRoutingTest, PressedButtonTintsItsImageAndDisabledOneIsGreyed) {
  Load("ui_buttons");
  auto* play = Get<Button>("#play");
  auto* image = Get<Image>("#play");
  ASSERT_TRUE(play && image);
  Down({270, 480});
  EXPECT_TRUE(play->pressed());
  // pressed() is already true after the frame of the press; the tint is read one frame later, as
  // it is after each change below.
  Frames(1);
  EXPECT_EQ(image->tint, play->pressedColor);
  Up({270, 480});
  Frames(1);
  EXPECT_EQ(image->tint, play->normalColor);
  play->interactable = false;
  Frames(1);
  EXPECT_EQ(image->tint, play->disabledColor);
}

TEST_F(PointerRoutingTest, ButtonSwitchedOffWhileHeldDoesNotClick) {
  Load("ui_buttons");
  Down({270, 480});
  // Happens between frames, so the button is already inactive when the release is handled.
  Get<Button>("#play")->gameObject().SetActive(false);
  Up({270, 480});
  EXPECT_TRUE(UiProbe::Notes().empty());
}

TEST_F(PointerRoutingTest, HigherCanvasIsHitFirst) {
  Load("ui_buttons");
  GameObject* top = GameObject::Create("Top");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  top->AddComponent<RectTransform>();
  GameObject* shield = GameObject::Create("Shield", &top->transform());
  auto* rt = shield->AddComponent<RectTransform>();
  // Anchors at opposite corners with no extra size make the shield exactly as large as its parent
  // canvas.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  shield->AddComponent<Image>();
  Frames(1);
  Down({270, 480});
  Up({270, 480});
  EXPECT_TRUE(UiProbe::Notes().empty()) << "a full-screen image on a higher canvas takes every press";
  EXPECT_FALSE(Input::pointerCapturedByUI) << "but a plain image is no widget: the world may have it";

  top->GetComponent<Canvas>()->sortingOrder = -1;
  // The new order gets a frame to take effect before the press.
  Frames(1);
  Down({270, 480});
  Up({270, 480});
  EXPECT_EQ(UiProbe::Notes(), (std::vector<std::string>{"count", "play"}));
}

}  // namespace
