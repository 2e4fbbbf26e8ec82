/*
 * Runs the same checks on each level of the build list after the start scene: its tips have two
 * languages, fit where they are shown, keep clear of ball and catapult, and one opens the level.
 * SetUp loads the level given by the test parameter, lets it settle and collects its tooltip
 * events. The helpers decide between bubble and big screen, measure wrapped text with the real
 * font and turn sprites into screen rects. ShowBubble must come before a bubble's rect is read,
 * since it also runs the frame that lays the bubble out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPaths.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/BigTooltipContainerScript.h"
#include "game/menus/GameMenu.h"
#include "game/tooltips/DummyTolltipExtends.h"
#include "game/tooltips/ToolTipManager.h"
#include "game/tooltips/tooltipEvent.h"
#include "support/ShippedGame.h"

namespace {

/// Levels of the build list (index 0 is the start scene).
int LevelCount() {
  std::ifstream in(std::string(HOLESHOT_CONTENT_DIR) + "/settings/build.json");
  // The false turns off exceptions: a missing or broken file gives a value that is no object, and
  // the count falls back to 1, which leaves the range of levels empty.
  nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
  return build.is_object() ? static_cast<int>(build["scenes"].size()) : 1;
}

// Counts line breaks plus one, so an empty text is one line and a closing break adds another.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

/// The texts go to the big screen when they are long and the event allows it.
bool GoesToTheBigScreen(const tooltipEvent& e, const std::string& text) {
  // Only breaks written in the text count here. Lines that wrapping adds do not send a text to the
  // big screen; Fits catches those.
  return e.IsBigWindow && LineCount(text) > ToolTipManager::kBubbleLines;
}

/// Whether a text fits a text rect of the given pixels at the font's pixel size.
::testing::AssertionResult Fits(const std::string& text, int fontPixels, const Rect& rect, int maxLines) {
  TTF_Font* font = Graphics::Current()->Font(fontPixels);
  if (!font) return ::testing::AssertionFailure() << "no font";
  // The width is rounded down to whole pixels, so wrapping never works with more room than the
  // rect has.
  std::vector<std::string> lines = Text::WrapLines(font, text, static_cast<int>(std::floor(rect.width)));
  // The line skip applies between lines and the last line counts with its full height: with a skip
  // of 20 and a height of 24, three lines take 2 * 20 + 24 = 64 pixels.
  float height = static_cast<float>(TTF_FontLineSkip(font)) * static_cast<float>(lines.size() - 1) +
                 static_cast<float>(TTF_FontHeight(font));
  if (static_cast<int>(lines.size()) > maxLines || height > rect.height + 0.5f)
    return ::testing::AssertionFailure() << "\"" << text << "\" takes " << lines.size() << " lines, " << height
                                         << " of " << rect.height << " pixels";
  // Each wrapped line is measured again, so one that is still wider than the rect fails here.
  for (const std::string& line : lines) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, line.c_str(), &w, &h);
    if (static_cast<float>(w) > rect.width) return ::testing::AssertionFailure() << "\"" << line << "\" is too wide";
  }
  return ::testing::AssertionSuccess();
}

/// The screen rect of what the sprites on an object and its children draw.
Rect ScreenRectOf(GameObject* object) {
  Camera* camera = Camera::main();
  // A negative width marks an empty rect. It is also the result for a null object, a missing
  // camera or an object without sprites, and Overlap answers false for it.
  Rect out{0.f, 0.f, -1.f, -1.f};
  if (!object || !camera) return out;
  for (SpriteRenderer* sprite : object->GetComponentsInChildren<SpriteRenderer>()) {
    Bounds b = sprite->bounds();
    Vec3 lo = camera->WorldToScreenPoint(b.center - b.extents);
    Vec3 hi = camera->WorldToScreenPoint(b.center + b.extents);
    // Takes the smaller corner and absolute sizes, so the rect is valid whichever way the
    // projection orders the two corners.
    Rect r{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    if (out.width < 0.f) {
      out = r;
    } else {
      // Grows the rect to hold both: one from 0 to 10 and one from 5 to 15 give 0 to 15.
      float x0 = std::min(out.x, r.x), y0 = std::min(out.y, r.y);
      out = {x0, y0, std::max(out.xMax(), r.xMax()) - x0, std::max(out.yMax(), r.yMax()) - y0};
    }
  }
  return out;
}

// True only if the rects share more than a pixel in both directions. Spans 0 to 10 and 9 to 20 do
// not overlap, 0 to 10 and 8 to 20 do. An empty rect overlaps nothing, so a ball that was not
// found would pass unnoticed.
bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kSlack = 1.f;  // pixels of anti-aliased edge
  return a.width > 0.f && b.width > 0.f && a.x + kSlack < b.xMax() && b.x + kSlack < a.xMax() &&
         a.y + kSlack < b.yMax() && b.y + kSlack < a.yMax();
}

// Each edge may stick out by half a pixel, which absorbs rounding.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
         inner.yMax() <= outer.yMax() + 0.5f;
}

class TooltipShippedLevelsTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    GameMenu::ResetForNewRun();
    ASSERT_TRUE(game.engine.LoadNow(GetParam()));
    game.Seconds(0.2f);  // the events have started and the menu has laid out the level
    manager = ToolTipManager::instance();
    menu = GameMenu::instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(menu, nullptr);
    events = Object::FindObjectsOfType<tooltipEvent>();
  }
  // The chosen language is static and would otherwise carry over into the next level's test.
  void TearDown() override { tooltipEvent::selectLanguageTextToShow = 0; }
  RectTransform* Picture() const { return manager->SmallTooltipTextRect->parent()->GetComponent<RectTransform>(); }
  /// Shows the event's text in its bubble as the manager would for it.
  void ShowBubble(tooltipEvent* e, int language) {
    manager->CloseBigTooltip();
    // The last three flags ask for no pause, no big window and a menu message, so that a long text
    // stays in the bubble and the menu's state does not block it.
    manager->Show(&e->gameObject(), e->CurrentObjectEvent, e->TipText[language].get(), e->LeftAligned, false, true,
                  true);
    game.engine.Frame(1.f / 60.f);
  }

  ShippedGame game;
  ToolTipManager* manager = nullptr;
  GameMenu* menu = nullptr;
  std::vector<tooltipEvent*> events;
};

TEST_P(TooltipShippedLevelsTest, EveryTipSpeaksBothLanguagesAndFitsWhereItIsShown) {
  ASSERT_FALSE(events.empty()) << "every level teaches what is new in it";
  for (tooltipEvent* e : events) {
    SCOPED_TRACE(e->gameObject().name());
    // An ASSERT, because the lines below index both texts.
    ASSERT_EQ(e->TipText.size(), 2u) << "a Russian and an English text";
    for (int language : {0, 1}) {
      ASSERT_TRUE(e->TipText[language]);
      const std::string& text = e->TipText[language]->text;
      EXPECT_FALSE(text.empty());
      if (GoesToTheBigScreen(*e, text)) {
        // Opens the screen itself instead of waiting for it; the frame after it lays out the rect
        // that is measured.
        menu->BigToolTipContainer();
        game.engine.Frame(1.f / 60.f);
        GameObject* big = GameMenu::bigTooltipContainerObjStatic->bigTooltipTextRect.get();
        ASSERT_NE(big, nullptr);
        Canvas* canvas = big->GetComponentInParent<Canvas>();
        // The font size is in canvas units, so a size of 30 at a scale factor of 1.5 is measured
        // at 45 pixels.
        int pixels = static_cast<int>(
            std::lround(static_cast<float>(big->GetComponent<Text>()->fontSize) * canvas->scaleFactor()));
        EXPECT_TRUE(Fits(text, pixels, big->GetComponent<RectTransform>()->screenRect(), 12));
        menu->HudContainer();
        continue;
      }
      ShowBubble(e, language);
      GameObject* holder = manager->SmallTooltipTextRect.get();
      // The bubble's size on screen comes from two nested scales, that of the message object and
      // that of the picture inside it.
      float scale = manager->SmallMsgObj()->transform().localScale.y * Picture()->transform().localScale.y;
      int pixels = static_cast<int>(std::lround(static_cast<float>(holder->GetComponent<Text>()->fontSize) * scale));
      // The limit holds after wrapping, so a text written in as many lines as the bubble allows
      // fails if one of them wraps.
      EXPECT_TRUE(
          Fits(text, pixels, holder->GetComponent<RectTransform>()->screenRect(), ToolTipManager::kBubbleLines));
    }
    EXPECT_NE(e->TipText[0]->text, e->TipText[1]->text) << "the English text is not the Russian one";
  }
}

TEST_P(TooltipShippedLevelsTest, BubblesStayOnScreenAndClearOfTheBallTheCatapultAndTheirAreaOnAnyWindow) {
  Graphics* graphics = Graphics::Current();
  ASSERT_NE(graphics, nullptr);
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{540, 960}, {1280, 720}, {800, 800}, {480, 1000}, {1080, 1920}, {720, 1280}, {2560, 1440}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    std::string error;
    ASSERT_TRUE(graphics->OpenOffscreen(shape.width, shape.height, error)) << error;
    menu->MenuElementsPrepare();  // what a level's start does for the screen it finds
    game.engine.Frame(1.f / 60.f);
    // Measured anew for each window, after the menu has adapted and a frame has run, because the
    // projection depends on the window's shape.
    Rect ball = ScreenRectOf(ObjectPaths::FindById("ball"));
    Rect catapult = ScreenRectOf(ObjectPaths::FindById("catapult"));
    Rect screen = manager->SmallTooltipObj->GetComponent<Canvas>()->Area(
        {static_cast<float>(shape.width), static_cast<float>(shape.height)});
    for (tooltipEvent* e : events) {
      for (int language : {0, 1}) {
        if (GoesToTheBigScreen(*e, e->TipText[language]->text)) continue;
        SCOPED_TRACE(e->gameObject().name() + (language ? " (English)" : " (Russian)"));
        ShowBubble(e, language);
        Rect bubble = Picture()->screenRect();
        EXPECT_TRUE(Inside(bubble, screen));
        EXPECT_FALSE(Overlap(bubble, ball)) << "the ball in the catapult";
        EXPECT_FALSE(Overlap(bubble, catapult));
        // Events without a collider have no area to keep in view. For the others only the centre
        // of the area must stay uncovered, not all of it.
        if (auto* area = e->GetComponent<Collider2D>()) {
          Vec3 at = Camera::main()->WorldToScreenPoint(area->bounds().center);
          EXPECT_FALSE(bubble.Contains({at.x, at.y})) << "the bubble leaves what the ball has reached in view";
        }
      }
    }
  }
}

TEST_P(TooltipShippedLevelsTest, NoTipAreaTakesThePressOnTheBall) {
  GameObject* ball = ObjectPaths::FindById("ball");
  ASSERT_NE(ball, nullptr);
  Vec3 at = ball->transform().position();
  // Tests the box around each area, which for a round one is larger than the area itself, so
  // passing here is the stricter result.
  for (tooltipEvent* e : events)
    for (Collider2D* area : e->gameObject().GetComponents<Collider2D>())
      EXPECT_FALSE(area->bounds().Contains(at)) << e->gameObject().name();
}

TEST_P(TooltipShippedLevelsTest, TheLevelOpensWithAHint) {
  // A bubble is gone after seven seconds, so the counter is read instead of the bubble.
  game.SecondsClosingHelpCards(10.f);
  EXPECT_GE(manager->tooltipcounter, 1);
}

// The range leaves out its end: ten scenes give levels 1 to 9. It is worked out when the tests are
// registered, before a game exists, which is why LevelCount reads the file itself.
INSTANTIATE_TEST_SUITE_P(Levels, TooltipShippedLevelsTest, ::testing::Range(1, LevelCount()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "level" + std::to_string(info.param);
                         });

}  // namespace
