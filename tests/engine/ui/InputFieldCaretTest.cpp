/*
 * Tests typing and caret movement in an InputField, driven by queued pointer, key and text events
 * that are handled as frames run. SetUp loads the scene and clicks the field, so a test starts
 * with an empty-handed caret in a focused field. Caret positions are counted in characters, while
 * the text is UTF-8, so Cyrillic letters of two bytes show up any mix of the two counts. One test
 * finds the drawn caret by comparing pixels, and the last one calls a field directly, with no
 * input queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"

namespace {

// Editing keys as the window loop names them, and typed text, fed one frame at a time into the
// fixture's name field (content type Name, at most five characters, 'q' forbidden).
class InputFieldCaretTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load("ui_widgets");
    field = Get<InputField>("#name");
    ASSERT_NE(field, nullptr);
    // With limit 0 and Standard content the field takes free text, longer than five characters
    // too. Tests about limits or filters set their own before typing.
    field->characterLimit = 0;
    field->contentType = ContentType::Standard;
    // Press and release go into separate frames. The point is fixed in the scene's layout, so the
    // focus check below stops the test if the field is not under it.
    Input::QueuePointer(Input::PointerAction::Down, {270, 430});
    Frames(1);
    Input::QueuePointer(Input::PointerAction::Up, {270, 430});
    Frames(1);
    ASSERT_TRUE(field->isFocused());
  }
  void Type(const std::string& text) {
    Input::QueueText(text);
    Frames(1);
  }
  // A press takes two frames, one for down and one for up, so `times` counts separate presses and
  // not a held key.
  void Key(const std::string& key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      Input::QueueKey(key, true);
      Frames(1);
      Input::QueueKey(key, false);
      Frames(1);
    }
  }
  InputField* field = nullptr;
};

TEST_F(InputFieldCaretTest, ArrowsMoveByWholeCyrillicCharactersAndTypingInsertsThere) {
  Type("Мир");
  EXPECT_EQ(field->caretPosition(), 3);
  Key("left", 2);
  EXPECT_EQ(field->caretPosition(), 1);
  Type("ё");
  EXPECT_EQ(field->text, "Мёир");
  EXPECT_EQ(field->caretPosition(), 2);
  // The caret goes from 2 to 3, between и and р. Backspace then removes и and leaves the caret at
  // 2, which puts р in reach of the delete that follows.
  Key("right");
  Key("backspace");
  EXPECT_EQ(field->text, "Мёр") << "backspace takes the whole two-byte letter before the caret";
  Key("delete");
  EXPECT_EQ(field->text, "Мё") << "delete takes the letter after the caret";
  Key("delete");
  EXPECT_EQ(field->text, "Мё") << "nothing after the caret: nothing to delete";
  Key("home");
  Key("backspace");
  EXPECT_EQ(field->text, "Мё") << "nothing before the caret";
  Type("Да, ");
  EXPECT_EQ(field->text, "Да, Мё");
  Key("end");
  Type("!");
  EXPECT_EQ(field->text, "Да, Мё!");
  EXPECT_EQ(UiProbe::Notes(), (std::vector<std::string>{})) << "no end of edit on the way";
}

TEST_F(InputFieldCaretTest, TheCaretStopsAtBothEnds) {
  Type("жук");
  // The caret is already at 3 after typing, so these presses must leave it there.
  Key("right", 3);
  EXPECT_EQ(field->caretPosition(), 3);
  Key("left", 5);
  EXPECT_EQ(field->caretPosition(), 0);
  Type("Ж");
  EXPECT_EQ(field->text, "Жжук");
}

TEST_F(InputFieldCaretTest, TheLimitAndTheFiltersApplyAtTheCaret) {
  field->characterLimit = 5;
  field->contentType = ContentType::Name;
  Type("Оля");
  Key("home");
  Type(" К");  // a space cannot lead a name
  EXPECT_EQ(field->text, "КОля");
  // Four letters are in place and the limit is five, so и goes in at the caret and the other
  // letters are dropped.
  Type("ирилл");
  EXPECT_EQ(field->text, "КиОля") << "five characters at most, wherever the caret is";
  EXPECT_EQ(field->caretPosition(), 2);
}

TEST_F(InputFieldCaretTest, AMinusOnlyLeadsANumber) {
  field->contentType = ContentType::IntegerNumber;
  Type("12");
  Key("home");
  Type("-");
  EXPECT_EQ(field->text, "-12");
  Key("home");
  // The caret stands at 0, before the minus, so both the digit and a second minus are refused. One
  // step right, at 1, a digit is accepted again.
  Type("5-");
  EXPECT_EQ(field->text, "-12") << "nothing goes before the leading minus";
  Key("right");
  Type("7");
  EXPECT_EQ(field->text, "-712");
}

TEST_F(InputFieldCaretTest, TextSetFromOutsideKeepsTheCaretOnACharacterBoundary) {
  Type("абв");
  Key("left");         // between б and в: byte 4
  field->text = "яя";  // byte 4 is now the end
  Type("!");
  EXPECT_EQ(field->text, "яя!");
  field->text = "ab";
  Key("home");
  // The caret is at 0 here. One press of right has to pass both bytes of ф, or the x would split
  // the letter.
  field->text = "ф";
  Key("right");
  Type("x");
  EXPECT_EQ(field->text, "фx");
  field->text = "щщ";
  // Position 1 is a character count, which is byte 2 after the first щ. In "zщ" the caret has to
  // fall back to byte 1, so the "!" lands between the letters.
  field->SetCaretPosition(1);
  field->text = "zщ";  // byte 2 falls inside щ
  Type("!");
  EXPECT_EQ(field->text, "z!щ");
}

// The caret blinks on real time: a frame drawn in its shown half and one in its hidden half differ
// only in the caret, so the first differing column across the field is where it stands.
int CaretColumn(RenderModule& render, const Rect& field) {
  Graphics& g = render.graphics();
  // Screen rects count y upwards and pixel rows count downwards, so the row is flipped. It runs
  // through the middle of the field, where the caret crosses it.
  int row = g.height() - 1 - static_cast<int>(field.center().y);
  auto frame = [&](float time) {
    Time::realtimeSinceStartup = time;
    render.DrawFrame();
    std::vector<Color> line;
    for (int x = static_cast<int>(field.x); x < static_cast<int>(field.xMax()); ++x)
      line.push_back(g.ReadPixel(x, row));
    return line;
  };
  std::vector<Color> shown = frame(0.25f), hidden = frame(0.75f);
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (!(shown[i] == hidden[i])) return static_cast<int>(field.x) + static_cast<int>(i);
  // The two frames were alike along the row, so no caret was seen.
  return -1;
}

TEST_F(InputFieldCaretTest, TheCaretIsDrawnAtItsPlaceInTheText) {
  auto* render = engine->GetModule<RenderModule>();
  ASSERT_NE(render, nullptr);
  Rect rect = Get<RectTransform>("#label")->screenRect();
  Type("ШШШШ");
  Frames(1);
  int end = CaretColumn(*render, rect);
  Key("left", 2);
  int middle = CaretColumn(*render, rect);
  Key("home");
  int start = CaretColumn(*render, rect);
  ASSERT_GE(start, 0) << "no caret drawn";
  EXPECT_LE(start, static_cast<int>(rect.x) + 3) << "at the start of the text";
  EXPECT_GT(end, start + 40) << "four wide letters further on";
  EXPECT_NEAR(middle, (start + end) / 2, 3) << "halfway: after two of the four";
}

class PositionSpy final : public InputField {
 public:
  std::vector<int> positions;

 protected:
  // Notes the position and leaves the decision to the base class, so the spy accepts the same text
  // as a plain field.
  char32_t ValidateCharacter(const std::string& current, int position, char32_t c) override {
    positions.push_back(position);
    return InputField::ValidateCharacter(current, position, c);
  }
};

TEST_F(InputFieldCaretTest, ValidateCharacterSeesTheCaretPosition) {
  auto* spy = GameObject::Create("Spy")->AddComponent<PositionSpy>();
  spy->Type("дом");
  spy->SetCaretPosition(1);
  spy->Type("ыы");
  EXPECT_EQ(spy->text, "дыыом");
  // "дом" is checked at 0, 1 and 2, then "ыы" at 1 and 2. Byte offsets would have given 0, 2, 4,
  // 2, 4.
  EXPECT_EQ(spy->positions, (std::vector<int>{0, 1, 2, 1, 2}));
}

}  // namespace
