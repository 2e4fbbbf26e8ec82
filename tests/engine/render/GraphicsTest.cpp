/*
 * Renders into a 64 by 48 off-screen target and checks sprite sizes, raster caching, blending,
 * postponed clears, fonts and failed saves, then the loading of sorting layers from a file. Each
 * GraphicsTest builds its own Graphics, so the cache counts start from nothing. The two pixel
 * tests draw the same picture in two ways and demand equal pixels over the whole target. The log
 * and the sorting layers are shared by the process, so tests empty the log before counting on it
 * and reset the layers afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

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
    // A fatal failure in SetUp makes gtest skip the test body, so no test draws without an open
    // target.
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
  // A zero size is the answer both for a sprite that states no size and for one that does not
  // exist.
  for (auto& [name, size] : cases) EXPECT_EQ(graphics.SpriteSize(name), size) << name;
}

TEST_F(GraphicsTest, TheOffscreenTargetSetsTheScreenSize) {
  EXPECT_EQ(graphics.width(), 64);
  EXPECT_EQ(graphics.height(), 48);
  EXPECT_EQ(Graphics::Current(), &graphics);
}

TEST_F(GraphicsTest, RasterSizesAreExactWhenSmallAndStepwiseWhenLarge) {
  // Nothing drawn still gets a raster of one pixel, and fractions round up: 17.2 becomes 18.
  EXPECT_EQ(Graphics::RasterSize(0.f), 1);
  EXPECT_EQ(Graphics::RasterSize(17.2f), 18);
  int previous = 0, distinct = 0;
  // Growing by 1% a step takes about 856 steps to reach 5000, so neighbouring requests are close
  // enough to share a raster.
  for (float px = 1.f; px < 5000.f; px *= 1.01f) {
    int size = Graphics::RasterSize(px);
    EXPECT_GE(size, std::min(static_cast<int>(px), 4096)) << "never smaller than drawn (up to the cap) at " << px;
    // Up to 32 pixels are tolerated for small requests; beyond that the excess is 5% plus one
    // pixel, so a request for 1000 may get at most 1051.
    EXPECT_LE(size, std::max(32.f, px * 1.05f + 1.f)) << "never much larger than drawn at " << px;
    EXPECT_GE(size, previous);
    // Sizes never shrink here, so each change is a size not seen before, and counting the changes
    // counts the distinct sizes.
    distinct += size != previous;
    previous = size;
  }
  EXPECT_LT(distinct, 32 + 16 * 8) << "a zoom over the whole range makes a bounded number of rasters";
}

TEST_F(GraphicsTest, TheSpriteCacheStaysBounded) {
  // Each pass asks for a new width, 40 more than the cache may hold, so entries must have been
  // dropped for the count to end at the limit.
  for (int i = 1; i <= static_cast<int>(Graphics::kMaxCachedSprites) + 40; ++i)
    ASSERT_NE(graphics.Sprite("render_square", i, 3), nullptr);
  EXPECT_EQ(graphics.cachedSpriteCount(), Graphics::kMaxCachedSprites);
  // Width 10 was asked for early and may be gone by now. Whichever call runs first brings it back,
  // and the other must return the same texture.
  EXPECT_EQ(graphics.Sprite("render_square", 10, 3), graphics.Sprite("render_square", 10, 3)) << "a hit is reused";
}

// Large rasters fill the byte budget long before the count: the oldest go, the newest stays.
TEST_F(GraphicsTest, TheSpriteCacheStaysWithinItsBytes) {
  // At four bytes a pixel these rasters take 1.44 MB or more each, about 20 MB together, and not
  // all 14 may stay.
  for (int i = 0; i < 14; ++i) ASSERT_NE(graphics.Sprite("render_square", 600 + i, 600), nullptr);
  EXPECT_LE(graphics.cachedBytes(), Graphics::kSpriteCacheBytes);
  EXPECT_LT(graphics.cachedSpriteCount(), 14u);
  // A raster over the budget must still be usable, so it pushes out the others and stays as the
  // sole entry. 2048 * 2100 * 4 bytes are 17,203,200, which the report shows as 16.4 MB.
  ASSERT_NE(graphics.Sprite("render_square", 2048, 2100), nullptr) << "one raster larger than the budget";
  EXPECT_EQ(graphics.cachedSpriteCount(), 1u);
  EXPECT_NE(graphics.CacheReport().find("1 rasters 16.4 MB"), std::string::npos) << graphics.CacheReport();
}

// A translucent fill written into the off-screen target's pixels gives SDL's own blend, to the
// bit, over a target of every shade, at fractional corners and sizes, inside a viewport.
TEST_F(GraphicsTest, TranslucentFillsBlendAsTheRendererDoes) {
  SDL_Renderer* r = graphics.renderer();
  // Every byte value in every channel of the target, its alpha included (copied, not blended).
  auto paint = [&] {
    // The viewport is lifted first because an earlier call left one set, and painting must reach
    // the whole target.
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        // The casts wrap modulo 256, which spreads the values: red runs through 0 to 255 every
        // four rows, and the lowest alpha, 255 - 63 - 235 = -43, becomes 213.
        SDL_SetRenderDrawColor(r, static_cast<Uint8>(x + 64 * y), static_cast<Uint8>(x * 7 + y * 3),
                               static_cast<Uint8>(x * y), static_cast<Uint8>(255 - x - 5 * y));
        SDL_Rect px{x, y, 1, 1};
        SDL_RenderFillRect(r, &px);
      }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // From here on coordinates count from the corner at 5, 3, and drawing is cut to 50 by 40
    // pixels.
    SDL_Rect view{5, 3, 50, 40};
    SDL_RenderSetViewport(r, &view);
  };
  auto pixels = [&] {
    // Reads the full target, not just the viewport, so a fill that spills over its edge is noticed
    // as well.
    std::vector<Color> all;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) all.push_back(graphics.ReadPixel(x, y));
    return all;
  };
  // Rows of 40, 50 (cut by the viewport), 13 and 1 pixels: eight, four and one at a time.
  const SDL_FRect rects[] = {
      {3.7f, 5.2f, 40.6f, 20.9f}, {-4.5f, 30.f, 70.f, 30.f}, {20.f, 1.f, 13.f, 40.f}, {10.f, 10.f, 1.f, 1.f}};
  // The alphas run from 1 to 254 out of 255, so neither a fully transparent nor an opaque fill is
  // among them.
  const Color tints[] = {{0.2f, 0.6f, 0.9f, 0.35f},
                         {1.f, 1.f, 1.f, 1.f / 255.f},
                         {0.f, 0.f, 0.f, 0.5f},
                         {1.f, 0.f, 1.f, 254.f / 255.f},
                         {0.5f, 1.f, 0.f, 0.8f}};
  for (const Color& tint : tints)
    for (const SDL_FRect& rect : rects) {
      paint();
      graphics.FillRect(rect.x, rect.y, rect.w, rect.h, tint);
      std::vector<Color> ours = pixels();
      // The target is painted again so that SDL blends over the same pixels the first fill had,
      // not over its result.
      paint();
      SDL_SetRenderDrawColor(r, tint.R8(), tint.G8(), tint.B8(), tint.A8());
      SDL_RenderFillRectF(r, &rect);
      EXPECT_EQ(ours, pixels()) << "rect at " << rect.x << ", " << rect.y << ", alpha " << int{tint.A8()};
    }
}

TEST_F(GraphicsTest, AClearLeftToTheNextCopyLeavesTheFrameOfAClearDoneAtOnce) {
  SDL_Renderer* r = graphics.renderer();
  // The position, size, angle and flip are unused when inPart is set; that case draws a fixed part
  // of the sprite instead.
  struct Case {
    const char* what;
    const char* sprite;
    float cx, cy, w, h, degrees;
    bool flipX, inViewport, inPart;
  };
  // The sprite off the target covers nothing, so there the postponed clear has to fill the whole
  // frame by itself.
  const Case cases[] = {
      {"inside", "render_halves", 32, 24, 40, 20, 0, false, false, false},
      {"over the whole target", "render_halves", 32, 24, 100, 60, 0, false, false, false},
      {"cut by two edges, several runs a row", "render_disc", 5, 40, 60, 40, 0, false, false, false},
      {"turned and flipped", "render_disc", 30, 20, 50, 34, 30, true, false, false},
      {"in a viewport", "render_halves", 30, 20, 80, 40, 0, false, true, false},
      {"off the target", "render_halves", -200, -200, 40, 20, 0, false, false, false},
      {"in part", "render_disc", 0, 0, 0, 0, 0, false, false, true},
  };
  // Draws one frame and returns its pixels. `later` chooses the postponed clear, and `before` is
  // the red of the old content, which shows through wherever a pixel is neither cleared nor drawn.
  auto frame = [&](const Case& c, bool later, float before) {
    SDL_RenderSetViewport(r, nullptr);
    graphics.Clear(Color(before, 0.3f, 0.7f));  // what the last frame left
    if (c.inViewport) {
      SDL_Rect view{5, 3, 50, 40};
      SDL_RenderSetViewport(r, &view);
    }
    const Color background(0.1f, 0.2f, 0.3f);
    if (later)
      graphics.ClearUnderNextCopy(background);
    else
      graphics.Clear(background);
    if (c.inPart)
      graphics.DrawSpritePart(c.sprite, 60, 40, SDL_Rect{-10, 4, 60, 40}, SDL_Rect{2, 6, 30, 30}, Color::white());
    else
      graphics.DrawSprite(c.sprite, c.cx, c.cy, c.w, c.h, c.degrees, Color::white(), c.flipX);
    SDL_RenderSetViewport(r, nullptr);
    std::vector<Color> all;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) all.push_back(graphics.ReadPixel(x, y));
    return all;
  };
  for (const Case& c : cases) {
    // The first copy of a pose encodes its runs; the clear is left out under them from the second on.
    const std::vector<Color> once = frame(c, false, 0.f);
    // Three old contents are tried, so a leftover pixel can't pass by happening to match: their
    // reds are 0, 0.5 and 1, while the background has 0.1.
    for (float before : {0.f, 0.5f, 1.f}) EXPECT_EQ(once, frame(c, true, before)) << c.what << ", before " << before;
  }
}

TEST_F(GraphicsTest, FontsLoadWithCyrillicGlyphs) {
  ASSERT_NE(graphics.Font(16), nullptr);
  ASSERT_NE(graphics.Font(16, true), nullptr);
  EXPECT_NE(graphics.Font(16), graphics.Font(16, true));
  Graphics::TextTexture text = graphics.Text("Жук", 16);
  EXPECT_NE(text.texture, nullptr);
  EXPECT_GT(text.width, 16);
  // A font without the letter could still yield a texture with a placeholder shape, so the glyph
  // itself is looked up too.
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
  // The seed is part of the name, so runs with different seeds do not share a file.
  fs::path file =
      fs::temp_directory_path() /
      ("holeshot_render_sorting_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
  for (const auto& c : cases) {
    // Removed each time, so the "missing" case really finds nothing and no text is left from the
    // case before.
    fs::remove(file);
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    if (c.text) std::ofstream(file) << c.text;
    Log::TakeRecent();
    SortingLayers::Load(file);
    // "Front" is only in the good file and "GameObjects" only in the built-in set, so the two
    // checks tell which set is in force. As "missing" follows "good", a failed load must bring the
    // built-in layers back, not keep the last loaded ones.
    EXPECT_EQ(SortingLayers::Exists("Front"), c.loaded) << c.name;
    EXPECT_EQ(SortingLayers::Exists("GameObjects"), !c.loaded) << c.name;
    bool complained = !Log::TakeRecent().empty();
    // A file that is absent is no error and stays silent; one that is present but unusable has to
    // be reported.
    EXPECT_EQ(complained, c.text != nullptr && !c.loaded) << c.name;
  }
  fs::remove(file);
  // Puts the shared layers back for later tests and for the order checks below.
  SortingLayers::Reset();
  EXPECT_LT(SortingLayers::OrderOf("Background"), SortingLayers::OrderOf("GameObjects"));
  EXPECT_EQ(SortingLayers::OrderOf("nonsense"), SortingLayers::OrderOf("Default"));
}

}  // namespace
