#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestPaths.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/SortingLayers.h"

namespace {

namespace fs = std::filesystem;

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::TakeRecent();
    std::string error;
    ASSERT_TRUE(graphics.OpenOffscreen(64, 48, error)) << error;
  }
  Graphics graphics{fs::path(HOLESHOT_TEST_FIXTURES) / "sprites"};
};

TEST_F(GraphicsTest, SpriteSizeComesFromTheSvgAttributesOrViewBox) {
  const std::pair<const char*, Vec2> cases[] = {
      {"render_square", {100, 100}},  // width and height
      {"render_halves", {200, 100}},  // viewBox only
      {"render_nosize", {0, 0}},      // neither
      {"render_missing", {0, 0}},
  };
  for (auto& [name, size] : cases) EXPECT_EQ(graphics.SpriteSize(name), size) << name;
}

TEST_F(GraphicsTest, TheOffscreenTargetSetsTheScreenSize) {
  EXPECT_EQ(graphics.width(), 64);
  EXPECT_EQ(graphics.height(), 48);
  EXPECT_EQ(Graphics::Current(), &graphics);
}

TEST_F(GraphicsTest, RasterSizesAreExactWhenSmallAndStepwiseWhenLarge) {
  EXPECT_EQ(Graphics::RasterSize(0.f), 1);
  EXPECT_EQ(Graphics::RasterSize(17.2f), 18);
  int previous = 0, distinct = 0;
  for (float px = 1.f; px < 5000.f; px *= 1.01f) {
    int size = Graphics::RasterSize(px);
    EXPECT_GE(size, std::min(static_cast<int>(px), 4096)) << "never smaller than drawn (up to the cap) at " << px;
    EXPECT_LE(size, std::max(32.f, px * 1.05f + 1.f)) << "never much larger than drawn at " << px;
    EXPECT_GE(size, previous);
    distinct += size != previous;
    previous = size;
  }
  EXPECT_LT(distinct, 32 + 16 * 8) << "a zoom over the whole range makes a bounded number of rasters";
}

TEST_F(GraphicsTest, TheSpriteCacheStaysBounded) {
  for (int i = 1; i <= static_cast<int>(Graphics::kMaxCachedSprites) + 40; ++i)
    ASSERT_NE(graphics.Sprite("render_square", i, 3), nullptr);
  EXPECT_EQ(graphics.cachedSpriteCount(), Graphics::kMaxCachedSprites);
  EXPECT_EQ(graphics.Sprite("render_square", 10, 3), graphics.Sprite("render_square", 10, 3)) << "a hit is reused";
}

TEST_F(GraphicsTest, FontsLoadWithCyrillicGlyphs) {
  ASSERT_NE(graphics.Font(16), nullptr);
  ASSERT_NE(graphics.Font(16, true), nullptr);
  EXPECT_NE(graphics.Font(16), graphics.Font(16, true));
  Graphics::TextTexture text = graphics.Text("Жук", 16);
  EXPECT_NE(text.texture, nullptr);
  EXPECT_GT(text.width, 16);
  EXPECT_TRUE(TTF_GlyphIsProvided32(graphics.Font(16), U'Ж'));
}

TEST_F(GraphicsTest, ScreenshotsToAnUnwritablePlaceFailWithTheReason) {
  std::string error;
  EXPECT_FALSE(graphics.SavePng("/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

struct LayerFileCase {
  const char* name;
  const char* text;  // null: no file at all
  bool loaded;       // the file's own layers replace the built-in ones
};

TEST(SortingLayersTest, BadFilesKeepTheBuiltInLayersAndSayWhy) {
  const LayerFileCase cases[] = {
      {"good", R"({"layers": ["Back", "Default", "Front"]})", true},
      {"missing", nullptr, false},
      {"not json", "{layers", false},
      {"not a list", R"({"layers": 3})", false},
      {"not a text", R"({"layers": ["Default", 4]})", false},
      {"listed twice", R"({"layers": ["Default", "A", "A"]})", false},
      {"no Default", R"({"layers": ["A", "B"]})", false},
  };
  Log::SetEchoToStderr(false);
  fs::path file =
      fs::temp_directory_path() /
      ("holeshot_render_sorting_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
  for (const auto& c : cases) {
    fs::remove(file);
    if (c.text) std::ofstream(file) << c.text;
    Log::TakeRecent();
    SortingLayers::Load(file);
    EXPECT_EQ(SortingLayers::Exists("Front"), c.loaded) << c.name;
    EXPECT_EQ(SortingLayers::Exists("GameObjects"), !c.loaded) << c.name;
    bool complained = !Log::TakeRecent().empty();
    EXPECT_EQ(complained, c.text != nullptr && !c.loaded) << c.name;
  }
  fs::remove(file);
  SortingLayers::Reset();
  EXPECT_LT(SortingLayers::OrderOf("Background"), SortingLayers::OrderOf("GameObjects"));
  EXPECT_EQ(SortingLayers::OrderOf("nonsense"), SortingLayers::OrderOf("Default"));
}

}  // namespace
