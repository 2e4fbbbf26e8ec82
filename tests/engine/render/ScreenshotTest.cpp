/*
 * Runs the game binary as a child process on one demo scene and probes the PNG it writes. Each Run
 * supplies the arguments and perhaps a script; Fill() puts the real paths into them, the shell
 * runs the command, and Shot loads the picture. The runs share one set of pixel checks, so the
 * view command, a script and a script with a window must all show the same scene. Files go to a
 * folder named after the process, which is kept when a check fails.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

/// A PNG written by the holeshot binary, read back for pixel probes.
class Shot {
 public:
  // The pixels are converted to RGBA32, whose bytes are r, g, b, a in memory on any machine, so
  // At() can read them by index. If loading or converting fails, surface_ stays null, and ok()
  // must be asked before the size or a pixel is.
  explicit Shot(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (loaded) SDL_FreeSurface(loaded);
  }
  ~Shot() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  // Shot owns its surface; a copy would free it a second time.
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  SDL_Color At(int x, int y) const {
    // Rows are pitch bytes apart, which may be more than width * 4. The caller keeps x and y
    // inside the picture.
    auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  /// Pixels of the rectangle that differ clearly from the colour.
  int CountUnlike(SDL_Color c, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        SDL_Color p = At(x, y);
        // Adds up the differences of r, g and b and leaves alpha out. White against the sky colour
        // gives 64 + 28 + 0 = 92 and counts; slight rounding does not. The right and bottom edges
        // are exclusive.
        n += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) > 60;
      }
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

/// One way of getting a frame out of the binary; FILE, SCENE and DIR are filled in.
struct Run {
  // Also names the PNG and the test instance, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string arguments;
  std::string script;  // written to DIR/script.txt when not empty
};

// Turns "run DIR/script.txt" into "run /tmp/x/script.txt" for a dir of /tmp/x. The search goes on
// behind the inserted value, so a path that contains its own key is not replaced again and again.
std::string Fill(std::string text, const fs::path& png, const fs::path& scene, const fs::path& dir) {
  for (auto [key, value] : {std::pair{std::string("FILE"), png.string()},
                            {std::string("SCENE"), scene.string()},
                            {std::string("DIR"), dir.string()}})
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  return text;
}

class ScreenshotTest : public ::testing::TestWithParam<Run> {};

const SDL_Color kSky{0xbf, 0xe3, 0xff, 255};

TEST_P(ScreenshotTest, DemoSceneShowsSpritesLineAndTextInBothScripts) {
  fs::path dir = fs::temp_directory_path() / ("holeshot_render_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path png = dir / (std::string(GetParam().name) + ".png");
  fs::path scene = fs::path(HOLESHOT_TEST_FIXTURES) / "scenes" / "render_demo.json";
  std::string args = Fill(GetParam().arguments, png, scene, dir);
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the command starts.
  if (!GetParam().script.empty()) std::ofstream(dir / "script.txt") << Fill(GetParam().script, png, scene, dir);
  // The dummy drivers let the window run work without a display or sound device. The paths are
  // quoted for the shell, and the output goes to out.txt for a look after a failure.
  std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(HOLESHOT_BINARY) + "' " + args +
                        " --data-dir '" + dir.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  Shot shot(png);
  ASSERT_TRUE(shot.ok()) << png;
  ASSERT_EQ(shot.width(), 540);
  ASSERT_EQ(shot.height(), 960);
  // World (x, y) is pixel (270 + 100x, 480 - 100y) under the scene's camera.
  SDL_Color blue = shot.At(170, 330), ground = shot.At(270, 880);
  // Pixel (170, 330) is world (-1, 1.5) and (270, 880) is (0, -4). The limits are wide, so small
  // differences in blending do not matter.
  EXPECT_GT(blue.b, 200) << "the blue block lies over the red one";
  EXPECT_LT(blue.r, 80);
  EXPECT_GT(ground.g, 150);
  EXPECT_LT(ground.r, 120);
  EXPECT_EQ(shot.CountUnlike(kSky, 490, 30, 510, 50), 0) << "an empty corner shows the camera background";
  // The box is 20 by 20 pixels around (220, 730); more than 40 of its 400 pixels must belong to
  // the line.
  EXPECT_GT(shot.CountUnlike(kSky, 210, 720, 230, 740), 40) << "the line passes through (-0.5, -2.5)";
  EXPECT_GT(shot.CountUnlike(kSky, 120, 100, 420, 140), 300) << "the Russian title";
  EXPECT_GT(shot.CountUnlike(kSky, 120, 170, 420, 210), 300) << "the English title";
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Runs, ScreenshotTest,
                         ::testing::Values(Run{"view", "view SCENE --frames 3 --screenshot FILE", ""},
                                           Run{"script", "run DIR/script.txt",
                                               "{\"cmd\":\"load\",\"scene\":\"SCENE\"}\n"
                                               "{\"cmd\":\"frames\",\"n\":3}\n"
                                               "{\"cmd\":\"screenshot\",\"file\":\"FILE\"}\n"},
                                           Run{"window", "run --window DIR/script.txt",
                                               "{\"cmd\":\"load\",\"scene\":\"SCENE\"}\n"
                                               "{\"cmd\":\"frames\",\"n\":3}\n"
                                               "{\"cmd\":\"screenshot\",\"file\":\"FILE\"}\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
