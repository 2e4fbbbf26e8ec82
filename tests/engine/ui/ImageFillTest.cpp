#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace {

enum class Seen { Red, Blue, Green, Other };

class ImageFillTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load("ui_fills");
    render = engine->GetModule<RenderModule>();
    ASSERT_NE(render, nullptr);
    render->DrawFrame();
  }
  /// The colour drawn at a fraction (u, v) of an object's rect, v up.
  Seen At(const std::string& id, float u, float v) {
    auto* rt = Get<RectTransform>("#" + id);
    if (!rt) return Seen::Other;
    const Rect& r = rt->screenRect();
    int x = static_cast<int>(std::floor(r.x + u * r.width));
    int y = render->graphics().height() - 1 - static_cast<int>(std::floor(r.y + v * r.height));
    Color c = render->graphics().ReadPixel(x, y);
    if (c.r > 0.9f && c.g < 0.1f && c.b < 0.1f) return Seen::Red;
    if (c.b > 0.9f && c.r < 0.1f && c.g < 0.1f) return Seen::Blue;
    if (c.g > 0.9f && c.r < 0.1f && c.b < 0.1f) return Seen::Green;
    return Seen::Other;
  }
  RenderModule* render = nullptr;
};

struct Probe {
  const char* id;
  float u, v;
  Seen seen;
};

TEST_F(ImageFillTest, FilledImagesShowOnlyTheirFillAmount) {
  const std::vector<Probe> probes = {
      {"whole", 0.05f, 0.05f, Seen::Red},
      {"whole", 0.95f, 0.95f, Seen::Red},
      {"left30", 0.25f, 0.5f, Seen::Red},
      {"left30", 0.35f, 0.5f, Seen::Other},
      {"right30", 0.75f, 0.5f, Seen::Red},
      {"right30", 0.65f, 0.5f, Seen::Other},
      {"bottom25", 0.5f, 0.2f, Seen::Red},
      {"bottom25", 0.5f, 0.3f, Seen::Other},
      // a quarter clockwise from the bottom is the lower-left quarter
      {"clock25", 0.25f, 0.25f, Seen::Red},
      {"clock25", 0.75f, 0.25f, Seen::Other},
      {"clock25", 0.25f, 0.75f, Seen::Other},
      {"clock25", 0.45f, 0.05f, Seen::Red},
      // half anticlockwise from the top is the left half
      {"anti50top", 0.25f, 0.5f, Seen::Red},
      {"anti50top", 0.1f, 0.9f, Seen::Red},
      {"anti50top", 0.75f, 0.5f, Seen::Other},
      // 80 % clockwise from the bottom leaves out the wedge just right of the bottom centre
      {"clock80", 0.25f, 0.75f, Seen::Red},
      {"clock80", 0.9f, 0.6f, Seen::Red},
      {"clock80", 0.65f, 0.1f, Seen::Other},
      {"clock80", 0.95f, 0.48f, Seen::Red},
      {"empty", 0.05f, 0.5f, Seen::Other},
      // turned half a turn, a fill from the left shows on the right
      {"turned", 0.75f, 0.5f, Seen::Red},
      {"turned", 0.25f, 0.5f, Seen::Other},
      // a sprite filled halfway shows its left (red) half only
      {"sprite50", 0.25f, 0.5f, Seen::Red},
      {"sprite50", 0.75f, 0.5f, Seen::Other},
      // a 2:1 sprite kept in proportion inside a square: centred band, nothing above or below
      {"aspect", 0.25f, 0.5f, Seen::Red},
      {"aspect", 0.75f, 0.5f, Seen::Blue},
      {"aspect", 0.25f, 0.9f, Seen::Other},
      {"aspect", 0.25f, 0.1f, Seen::Other},
  };
  for (const Probe& p : probes) EXPECT_EQ(At(p.id, p.u, p.v), p.seen) << p.id << " at " << p.u << ", " << p.v;
}

TEST_F(ImageFillTest, ScrollViewClipsItsContent) {
  // The content is 300 tall in a 100-tall view: it shows inside, nothing of it above or below.
  EXPECT_EQ(At("view", 0.5f, 0.5f), Seen::Green);
  EXPECT_EQ(At("view", 0.5f, 1.2f), Seen::Other);
  EXPECT_EQ(At("view", 0.5f, -0.2f), Seen::Other);
}

TEST_F(ImageFillTest, ChangedFillShowsInTheNextDrawnFrame) {
  auto* image = Get<Image>("#left30");
  image->fillAmount = 0.8f;
  render->DrawFrame();
  EXPECT_EQ(At("left30", 0.75f, 0.5f), Seen::Red);
  image->color = Color::blue();
  render->DrawFrame();
  EXPECT_EQ(At("left30", 0.75f, 0.5f), Seen::Blue);
}

TEST_F(ImageFillTest, TextIsDrawnInsideItsRectAndWrapsAtWords) {
  GameObject* label = GameObject::Create("Label", &Get<RectTransform>("#canvas")->transform());
  label->sceneId = "Label";
  auto* rt = label->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {300, 100};
  rt->sizeDelta = {200, 200};
  auto* text = label->AddComponent<Text>();
  text->text = "██ ██ ██";
  text->fontSize = 40;
  text->color = Color::green();
  render->DrawFrame();
  TTF_Font* font = render->graphics().Font(40);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Text::WrapLines(font, text->text, 100).size(), 3u);
  EXPECT_EQ(Text::WrapLines(font, "a\n\nb", 0).size(), 3u);
  EXPECT_EQ(At("Label", 0.05f, 0.95f), Seen::Green) << "upper left by default";
  EXPECT_EQ(At("Label", 0.95f, 0.05f), Seen::Other);
  text->alignment = TextAnchor::LowerRight;
  render->DrawFrame();
  EXPECT_EQ(At("Label", 0.05f, 0.95f), Seen::Other);
  EXPECT_NE(text->endOfText().x, 0.f);
  if (const char* shot = std::getenv("HOLESHOT_UI_SHOT")) {
    std::string error;
    render->Screenshot(shot, error);
  }
}

// Letters scale with their object as its rect does: a panel and its text that shrink to nothing
// together leave nothing behind (the text is not rewrapped into a rect of no width).
TEST_F(ImageFillTest, TextScalesWithItsObject) {
  GameObject* label = GameObject::Create("Label", &Get<RectTransform>("#canvas")->transform());
  label->sceneId = "Label";
  auto* rt = label->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {400, 200};
  rt->sizeDelta = {200, 200};
  auto* text = label->AddComponent<Text>();
  text->text = "██ ██\n██ ██";
  text->fontSize = 30;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::green();
  auto greenPixels = [&] {
    render->DrawFrame();
    int count = 0;
    for (int y = 960 - 300; y < 960 - 100; ++y)
      for (int x = 300; x < 500; ++x) {
        Color c = render->graphics().ReadPixel(x, y);
        if (c.g > 0.9f && c.r < 0.1f && c.b < 0.1f) ++count;
      }
    return count;
  };
  const int full = greenPixels();
  ASSERT_GT(full, 1000);
  label->transform().localScale = {0.5f, 0.5f, 1.f};
  EXPECT_NEAR(greenPixels(), full / 4, full / 10) << "half the size: a quarter of the ink";
  label->transform().localScale = {0.f, 0.f, 1.f};
  EXPECT_EQ(greenPixels(), 0) << "shrunk away";
}

TEST_F(ImageFillTest, AbsurdSizesDrawNothingRatherThanFail) {
  Transform& canvas = Get<RectTransform>("#canvas")->transform();
  struct Odd {
    Vec2 size;
    float scale;
    int fontSize;
    float lineSpacing;
  };
  const std::vector<Odd> cases = {{{1e30f, 1e30f}, 1.f, 14, 1.f},
                                  {{100, 100}, 1e20f, 14, 1.f},
                                  {{100, 100}, 1.f, 2000000000, 1.f},
                                  {{100, 100}, 1.f, 14, 1e9f},
                                  {{-50, -50}, -1.f, -3, -1.f}};
  for (const Odd& c : cases) {
    GameObject* odd = GameObject::Create("Odd", &canvas);
    odd->transform().localScale = {c.scale, c.scale, 1};
    auto* rt = odd->AddComponent<RectTransform>();
    rt->sizeDelta = c.size;
    odd->AddComponent<Image>()->sprite = "ui_halves";
    GameObject* label = GameObject::Create("Label", &odd->transform());
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Text>();
    text->text = "many words\nover lines";
    text->fontSize = c.fontSize;
    text->lineSpacing = c.lineSpacing;
  }
  render->DrawFrame();
  EXPECT_EQ(At("whole", 0.5f, 0.5f), Seen::Red) << "the rest still draws";
}

}  // namespace
