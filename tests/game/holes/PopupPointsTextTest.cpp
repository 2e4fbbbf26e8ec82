/*
 * Checks the floating award texts, which are copies made from one hidden template. ShowCopy takes
 * the points, a world position and whether to add the word for points, and returns the copy, or
 * null when no template exists. The tests cover the wording in two languages, how long a copy
 * lives, how it is kept inside the view, and that the template outlives a scene load. The template
 * and the language pointer are static, so tests that compare the word choose their language first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextRenderer.h"
#include "game/holes/PointsFixture.h"

namespace {

class PopupPointsTextTest : public PointsFixture {
 protected:
  // Fills both text tables before pointing at one of them. The cast makes the conditional yield
  // the base pointer type for either language.
  static void UseLanguage(bool english) {
    Localisation::LocTextsEn.Initalize();
    Localisation::LocTextsRu.Initalize();
    Localisation::LocPointer = english ? static_cast<CLocTexts*>(&Localisation::LocTextsEn) : &Localisation::LocTextsRu;
  }
  /// Every text the pop-up writes the award to (the label and its outline).
  static std::vector<std::string> Texts(PopupPointsText& popup) {
    std::vector<std::string> texts;
    for (TextRenderer* label : popup.GetComponentsInChildren<TextRenderer>(true)) texts.push_back(label->text);
    return texts;
  }
};

TEST_F(PopupPointsTextTest, TheAwardIsAPlusThePointsASpaceAndTheWordWhenAsked) {
  struct Case {
    bool english;
    float points;
    bool word;
    const char* expected;
  };
  // Without the word the text still ends in a space. Fractions print without padding zeros (2.5,
  // 0.1), and a million prints in full digits, not in exponent form.
  const Case cases[] = {
      {true, 25.f, true, "+25 Points"}, {true, 25.f, false, "+25 "},          {false, 25.f, true, "+25 Очки"},
      {false, 25.f, false, "+25 "},     {true, 2.5f, false, "+2.5 "},         {true, 100.f, true, "+100 Points"},
      {true, 0.1f, false, "+0.1 "},     {false, 1e6f, true, "+1000000 Очки"},
  };
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    UseLanguage(c.english);
    PopupPointsText* shown = PopupPointsText::ShowCopy(c.points, Vec3(1.f, 2.f), c.word);
    ASSERT_NE(shown, nullptr);
    // Five text renderers must carry the same string; a stale one would show through as a wrong
    // outline.
    EXPECT_EQ(Texts(*shown), std::vector<std::string>(5, c.expected));
    EXPECT_TRUE(shown->is_showed);
    EXPECT_TRUE(shown->gameObject().activeInHierarchy());
  }
}

TEST_F(PopupPointsTextTest, ACopyShowsWhereThePointsWereEarnedForOneAndAHalfSeconds) {
  Frames(1);
  Ref<PopupPointsText> shown = PopupPointsText::ShowCopy(10.f, Vec3(2.f, -3.f), false);
  ASSERT_TRUE(shown);
  EXPECT_FLOAT_EQ(shown->transform().position().x, 2.f);
  EXPECT_FLOAT_EQ(shown->transform().position().y, -3.f);
  // The two waits bracket the 1.5 s life: at 1.4 s the copy must exist, at 1.6 s the Ref must be
  // empty.
  Seconds(1.4f);
  ASSERT_TRUE(shown) << "still shown 1.4 s later";
  EXPECT_TRUE(shown->gameObject().activeInHierarchy());
  EXPECT_GT(shown->transform().position().y, -3.f) << "it floats up";
  Seconds(0.2f);
  EXPECT_FALSE(shown) << "gone 1.6 s later";
}

TEST_F(PopupPointsTextTest, AnAwardAtTheEdgeOfTheViewIsWrittenInsideIt) {
  UseLanguage(false);
  Frames(1);
  // The fixture's camera shows x from 3 - 2.8125 to 3 + 2.8125 on the headless 540 x 960 target.
  for (float x : {0.2f, 5.8f, 3.f}) {
    PopupPointsText* shown = PopupPointsText::ShowCopy(100.f, Vec3(x, 0.f), true);
    ASSERT_NE(shown, nullptr);
    Bounds block = shown->GoalPointsTextRect->GetComponent<TextRenderer>()->bounds();
    // Guards the checks below, which an unmeasured, empty block could pass. It also means that a
    // text centred on x 0.2 would start left of -0.3, outside the view, so it has to be shifted.
    ASSERT_GT(block.size().x, 1.f) << "the text is measured";
    // The view's left edge is 3 - 2.8125 = 0.1875, and the text keeps at least 0.09 from it, so it
    // starts at 0.2775 or later. On the right it ends at 5.7225 or earlier.
    EXPECT_GE(block.min().x, 0.1875f + 0.09f) << x;
    EXPECT_LE(block.max().x, 5.8125f - 0.09f) << x;
    if (x == 3.f) {
      EXPECT_NEAR(block.center.x, 3.f, 1e-4f) << "a text well inside stays centred";
    }
  }
}

TEST_F(PopupPointsTextTest, TheTemplateStaysHiddenAndIsKeptAcrossSceneLoads) {
  GameObject* first = ObjectPaths::FindById("popup");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(BaseHudMenu::PopupPointsStatic.get(), first);
  Frames(1);
  EXPECT_FALSE(first->activeSelf()) << "the template hides itself";
  ASSERT_NE(PopupPointsText::ShowCopy(5.f, Vec3(), false), nullptr);
  Frames(1);
  EXPECT_FALSE(first->activeSelf()) << "showing a copy leaves the template hidden";
  EXPECT_FALSE(first->GetComponent<PopupPointsText>()->is_showed);

  Load("points_next_level.json");
  Frames(2);
  // The load replaces the scene, yet the static still refers to the first template, which the
  // second scene's pop-up must not displace.
  EXPECT_EQ(BaseHudMenu::PopupPointsStatic.get(), first) << "the first template is kept";
  GameObject* second = ObjectPaths::FindById("popup");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->activeSelf()) << "a later scene's pop-up hides itself too";
  PopupPointsText* shown = PopupPointsText::ShowCopy(5.f, Vec3(), false);
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(&shown->gameObject(), first);
  // A count of one also shows that the copy made in the first scene did not come along.
  EXPECT_EQ(ShownPopups().size(), 1u);
}

TEST_F(PopupPointsTextTest, AHoleAwardShowsACopyWithTheWord) {
  UseLanguage(true);
  // No frame has run since the scene was loaded, so a copy must be available straight away.
  PopupPointsText::ShowCopy(50.f, Vec3(-1.f, 1.f), true);  // what a hole shows when it scores
  auto shown = ShownPopups();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Texts(*shown.front()).front(), "+50 Points");
}

TEST_F(PopupPointsTextTest, WithoutATemplateNothingIsShown) {
  // Removes the template itself and runs a frame, after which ShowCopy has to return null without
  // creating anything.
  Object::Destroy(BaseHudMenu::PopupPointsStatic.get());
  Frames(1);
  EXPECT_EQ(PopupPointsText::ShowCopy(25.f, Vec3(), true), nullptr);
  EXPECT_TRUE(ShownPopups().empty());
}

}  // namespace
