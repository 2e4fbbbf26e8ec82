/*
 * Checks that WindowPlacement keeps size and full-screen state in a file, falls back to the
 * default window when the file is absent or unusable, and reads a size from text. The file tests
 * share a temporary directory made by their fixture; the text test needs none.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/WindowPlacement.h"

namespace {

namespace fs = std::filesystem;

class WindowPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from removing each other's
    // directory.
    dir = fs::path(::testing::TempDir()) / ("holeshot-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    file = WindowPlacement::FileIn(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, closed at the end of the statement, so the text is on file before
  // Load reads it.
  void Write(const std::string& text) const { std::ofstream(file) << text; }

  fs::path dir, file;
};

TEST_F(WindowPlacementTest, TheWindowComesBackAsItWasLeft) {
  EXPECT_EQ(WindowPlacement::Load(file).width, WindowPlacement::kDefaultWidth) << "no file: the default window";
  WindowPlacement left{720, 1280, true};
  ASSERT_TRUE(left.Save(file));
  WindowPlacement back = WindowPlacement::Load(file);
  EXPECT_EQ(back.width, 720);
  EXPECT_EQ(back.height, 1280);
  EXPECT_TRUE(back.fullScreen);
}

TEST_F(WindowPlacementTest, ABrokenFileGivesTheDefaultWindow) {
  struct Case {
    const char* text;
  };
  // One bad value spoils the whole file: the last row has a good 900 by 900 but must still give
  // the default size.
  const Case cases[] = {
      {"not json"},
      {"[1, 2]"},
      {R"({"width": 50, "height": 900})"},
      {R"({"width": 900.5, "height": 900})"},
      {R"({"width": 900, "height": 99999999999})"},
      {R"({"width": 900, "height": 900, "fullScreen": "yes"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    WindowPlacement p = WindowPlacement::Load(file);
    EXPECT_EQ(p.width, WindowPlacement::kDefaultWidth);
    EXPECT_EQ(p.height, WindowPlacement::kDefaultHeight);
    EXPECT_FALSE(p.fullScreen);
  }
}

// `--window-size` takes exactly WIDTHxHEIGHT within the sides a kept file may have.
TEST(WindowSizeTextTest, OnlyWholeSidesInRangeAreASize) {
  struct Case {
    const char* text;
    int width, height;  // 0: refused
  };
  // Both limits are inclusive: 200 and 16384 are taken, 199 and 16385 refused.
  const Case cases[] = {
      {"1080x1920", 1080, 1920},
      {"200x16384", 200, 16384},
      {"199x960", 0, 0},
      {"540x16385", 0, 0},
      {"540X960", 0, 0},
      {"540x960 ", 0, 0},
      {"x960", 0, 0},
      {"540x", 0, 0},
      {"-540x960", 0, 0},
      {"540x960x2", 0, 0},
      {"99999999999x960", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto size = WindowPlacement::FromText(c.text);
    ASSERT_EQ(size.has_value(), c.width > 0);
    // A refused text has no size to look into.
    if (!size) continue;
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
    EXPECT_FALSE(size->fullScreen);
  }
}

}  // namespace
