/*
 * Drives toggles, sliders, input fields, scroll views and buttons with queued pointer, text and
 * key input, and checks both their state and the order in which their events arrive. The widgets
 * come from one scene whose bindings write to UiProbe, so the notes list serves as a record of
 * events across widgets. Input takes effect when a frame runs, and values derived by layout, such
 * as a handle's place, are read after a further frame. Coordinates are screen pixels from the
 * bottom left.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"

namespace {

using Notes = std::vector<std::string>;

class WidgetEventsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load("ui_widgets");
  }
  void Tap(Vec2 p) {
    Down(p);
    Up(p);
  }
  void Type(const std::string& text) {
    Input::QueueText(text);
    Frames(1);
  }
  // Press and release fall in separate frames, so the key is held for one whole frame.
  void Key(const std::string& key) {
    Input::QueueKey(key, true);
    Frames(1);
    Input::QueueKey(key, false);
    Frames(1);
  }
};

TEST_F(WidgetEventsTest, ToggleFlipsAndPassesItsStateToBoundMethods) {
  auto* toggle = Get<Toggle>("#sound");
  auto* check = Get<Image>("#check");
  ASSERT_TRUE(toggle && check);
  Tap({270, 830});
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(check->enabled()) << "the check mark shows the state";
  EXPECT_EQ(UiProbe::Notes(), (Notes{"off", "count"})) << "a method without parameters is called without the value";
  Tap({270, 830});
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->enabled());

  UiProbe::Notes().clear();
  // The silent setter does change the state, which leaves SetIsOn(false) with nothing to change
  // and therefore nothing to report.
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetIsOn(false);
  EXPECT_TRUE(UiProbe::Notes().empty()) << "no report without a change";
}

TEST_F(WidgetEventsTest, SliderFollowsPressAndDragWithItsPointerEvents) {
  auto* slider = Get<Slider>("#volume");
  ASSERT_NE(slider, nullptr);
  // The track runs from x = 90 to 450, so 198 is 108 / 360 = 0.3 along it, which is 3 on the range
  // of 0 to 10.
  Move({198, 630});  // over the slider: 30% along its 360-pixel track
  Down({198, 630});
  EXPECT_FLOAT_EQ(slider->value, 3.f);
  Move({450, 640});  // the track's right end
  Move({520, 640});  // beyond the slider: the value stays at the end
  Up({520, 640});
  EXPECT_FLOAT_EQ(slider->value, 10.f);
  // The value is reported before the pointer event that caused it. The second drag brings no
  // "level", because the value was already at 10, and the slider keeps hearing the drag after the
  // pointer has left it.
  EXPECT_EQ(UiProbe::Notes(), (Notes{"enter", "level 3", "down", "level 10", "drag", "exit", "drag", "up"}));

  Frames(1);
  EXPECT_FLOAT_EQ(Get<RectTransform>("#fill")->anchorMax.x, 1.f);
  slider->SetValue(2.6f);
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value, 3.f) << "whole numbers";
  EXPECT_NEAR(Get<RectTransform>("#handle")->screenRect().center().x, 90.f + 360.f * 0.3f, 0.01f);
}

TEST_F(WidgetEventsTest, SliderValueStaysInRangeWhateverItIsGiven) {
  auto* slider = Get<Slider>("#volume");
  ASSERT_NE(slider, nullptr);
  // Not-a-number falls back to the minimum instead of spreading into the layout, and 7.4 is
  // rounded because this slider keeps whole numbers.
  const std::vector<std::pair<float, float>> cases = {{-5.f, 0.f}, {99.f, 10.f}, {std::nanf(""), 0.f}, {7.4f, 7.f}};
  for (auto [given, kept] : cases) {
    slider->SetValue(given);
    EXPECT_FLOAT_EQ(slider->value, kept) << given;
  }
  // std::clamp is undefined when the lower bound exceeds the upper one, so the order of the bounds
  // matters here.
  slider->minValue = 10.f;  // a range given the wrong way round still clamps, never traps
  slider->maxValue = 0.f;
  slider->SetValue(20.f);
  EXPECT_FLOAT_EQ(slider->value, 10.f);
}

TEST_F(WidgetEventsTest, InputFieldTakesFilteredTextUntilReturn) {
  auto* field = Get<InputField>("#name");
  auto* hint = Get<Text>("#hint");
  ASSERT_TRUE(field && hint);
  Type("ignored");
  EXPECT_EQ(field->text, "") << "typing before a press goes nowhere";
  Tap({270, 430});
  ASSERT_TRUE(field->isFocused());
  Type("joq3 é");  // a name: letters, inner spaces; 'q' is forbidden
  EXPECT_EQ(field->text, "jo é");
  // The é takes two bytes in UTF-8; removing just one would leave a broken text.
  Key("backspace");
  EXPECT_EQ(field->text, "jo ") << "backspace removes a whole character, not a byte";
  // The limit counts characters, not bytes: "jo ün" is five characters but six bytes long.
  Type("ünzz");
  EXPECT_EQ(field->text, "jo ün") << "five characters at most";
  Frames(1);
  EXPECT_EQ(Get<Text>("#label")->text, "jo ün");
  EXPECT_FALSE(hint->enabled());
  EXPECT_TRUE(UiProbe::Notes().empty());
  Key("return");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(UiProbe::Notes(), (Notes{"jo ün"})) << "onEndEdit passes the text";
}

TEST_F(WidgetEventsTest, PressElsewhereEndsTheEdit) {
  auto* field = Get<InputField>("#name");
  Tap({270, 430});
  Type("Al");
  // An empty spot is enough to end the edit, and it reports the text just as return does. The "x"
  // typed afterwards finds no focused field.
  Tap({20, 20});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(UiProbe::Notes(), (Notes{"Al"}));
  Type("x");
  EXPECT_EQ(field->text, "Al");
}

TEST_F(WidgetEventsTest, DraggingTheListScrollsItAndCancelsTheRowsClick) {
  auto* scroll = Get<ScrollRect>("#scroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "starts at the top";
  Tap({270, 230});
  EXPECT_EQ(UiProbe::Notes(), (Notes{"row"}));

  UiProbe::Notes().clear();
  // The press starts on the row, so at first it belongs to the button; the move then hands it to
  // the list, and the release no longer clicks.
  Down({270, 230});
  EXPECT_TRUE(Input::pointerCapturedByUI);
  Move({270, 330});  // 100 of the 400 pixels the content is taller than the view
  Up({270, 330});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
  EXPECT_EQ(UiProbe::Notes(), (Notes{"level 0.75"})) << "the drag took the press from the row";

  UiProbe::Notes().clear();
  // The view's top edge is at y = 280, so this tap falls above it, where scrolled content is cut
  // off and must not react.
  Tap({270, 300});
  EXPECT_TRUE(UiProbe::Notes().empty()) << "the row scrolled out of view takes no press there";

  Down({270, 200});
  // Far more than the 400 pixels there are to scroll, and beyond the screen's top edge as well.
  Move({270, 1900});
  Up({270, 1900});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f) << "stops at the bottom end";
  scroll->SetVerticalNormalizedPosition(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
  // Half of 400 pixels moves the content up by 200, and the row's top edge was level with the
  // view's top at 280.
  EXPECT_NEAR(Get<RectTransform>("#row")->screenRect().yMax(), 280.f + 200.f, 0.01f);
}

TEST_F(WidgetEventsTest, AHeldButtonHearsItsReleaseEvenWhenThePressLeavesIt) {
  auto* row = Get<Button>("#row");
  ASSERT_NE(row, nullptr);
  row->onPointerDown.AddListener([] { UiProbe::Notes().push_back("down"); });
  row->onPointerUp.AddListener([] { UiProbe::Notes().push_back("up"); });
  Tap({270, 230});
  EXPECT_EQ(UiProbe::Notes(), (Notes{"down", "up", "row"}));

  UiProbe::Notes().clear();
  Down({270, 230});
  // The button gets its "up" when the drag begins, before the list reports its new position; the
  // real release must not send a second one.
  Move({270, 330});  // becomes a drag of the list
  Up({270, 330});
  EXPECT_EQ(UiProbe::Notes(), (Notes{"down", "up", "level 0.75"})) << "released once, without a click";

  UiProbe::Notes().clear();
  row->interactable = false;
  Tap({270, 330});
  EXPECT_TRUE(UiProbe::Notes().empty()) << "a disabled button hears nothing";
}

TEST_F(WidgetEventsTest, ScrollbarAndScrollViewFollowEachOther) {
  auto* scroll = Get<ScrollRect>("#scroll");
  auto* bar = Get<Slider>("#volume");
  ASSERT_TRUE(scroll && bar);
  // Whole numbers would round the 2.5 set below and spoil the quarter position it stands for.
  bar->wholeNumbers = false;
  scroll->verticalScrollbar = bar;
  Frames(1);
  EXPECT_FLOAT_EQ(bar->value, 10.f) << "at the top: the bar's maximum";
  bar->SetValue(2.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  // No frame runs in between: scrolling updates the bar at once, while the bar's own change is
  // given a frame to reach the list.
  EXPECT_FLOAT_EQ(bar->value, 5.f);
}

TEST_F(WidgetEventsTest, UprightSliderFollowsThePointerHeight) {
  auto* slider = Get<Slider>("#volume");
  slider->direction = SliderDirection::BottomToTop;
  // 0.75 of the range is 7.5, which rounds to 8; the fill then follows the rounded value, 0.8, and
  // not the pointer.
  Down({270, 640});  // three quarters up its 40-pixel track
  Up({270, 640});
  EXPECT_FLOAT_EQ(slider->value, 8.f);
  Frames(1);
  EXPECT_FLOAT_EQ(Get<RectTransform>("#fill")->anchorMax.y, 0.8f);
}

TEST_F(WidgetEventsTest, SecondFingerDoesNotPressWhileTheFirstIsDown) {
  Input::touchMode = true;
  // The first finger rests on an empty spot, yet it still holds the role of the pointer, so the
  // second finger's whole tap on the toggle is ignored.
  Input::QueueFinger(0, Input::PointerAction::Down, {20, 20}, 1.f);
  Frames(1);
  Input::QueueFinger(1, Input::PointerAction::Down, {270, 830}, 1.f);
  Frames(1);
  Input::QueueFinger(1, Input::PointerAction::Up, {270, 830}, 1.f);
  Frames(1);
  EXPECT_TRUE(Get<Toggle>("#sound")->isOn) << "only the first touch is the pointer";
  Input::QueueFinger(0, Input::PointerAction::Up, {20, 20}, 1.f);
  Frames(2);
  // With the first finger lifted, finger 1 can become the pointer. Both events are queued before a
  // single frame, so the press must not be lost to the release that follows it.
  Input::QueueFinger(1, Input::PointerAction::Down, {270, 830}, 1.f);
  Input::QueueFinger(1, Input::PointerAction::Up, {270, 830}, 1.f);
  Frames(1);
  EXPECT_FALSE(Get<Toggle>("#sound")->isOn) << "a tap begun and ended within one frame still clicks";
}

struct FilterCase {
  ContentType type;
  const char* typed;
  const char* kept;
};

// Overrides the filter hook: returning 0 drops a character, and any other result is what gets
// inserted. The base filter runs before the change to upper case, so the content type still
// applies.
class UpperCaseField final : public InputField {
 protected:
  char32_t ValidateCharacter(const std::string& current, int position, char32_t c) override {
    if (c == 'x') return 0;
    c = InputField::ValidateCharacter(current, position, c);
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }
};

TEST_F(WidgetEventsTest, CharacterFiltersByContentTypeAndHook) {
  // Control characters and bytes that are not valid UTF-8 are dropped even from standard text. An
  // integer keeps a minus sign at its start alone, so "-12-3a" becomes "-123". Alphanumeric
  // refuses é, while a name takes Cyrillic letters and an inner hyphen but loses its leading
  // space.
  const std::vector<FilterCase> cases = {
      {ContentType::Standard, "a-1 !", "a-1 !"},         {ContentType::Standard, "a\nb\tc\x7f", "abc"},
      {ContentType::Standard, "ok\xff\xc3", "ok"},       {ContentType::IntegerNumber, "-12-3a", "-123"},
      {ContentType::IntegerNumber, "4-2", "42"},         {ContentType::Alphanumeric, "ab c1_é", "abc1"},
      {ContentType::Name, " Анна-Мария!", "Анна-Мария"},
  };
  GameObject* holder = GameObject::Create("Fields");
  for (const FilterCase& c : cases) {
    // A new field for each case starts with empty text, so position rules such as the leading
    // minus are tested from the start.
    auto* field = holder->AddComponent<InputField>();
    field->contentType = c.type;
    // Type is called directly on the field, so neither focus nor a frame is needed.
    field->Type(c.typed);
    EXPECT_EQ(field->text, c.kept) << c.typed;
  }
  auto* upper = holder->AddComponent<UpperCaseField>();
  upper->Type("max1");
  // "x" is dropped by the hook, the other letters are raised, and the digit passes unchanged.
  EXPECT_EQ(upper->text, "MA1");
}

}  // namespace
