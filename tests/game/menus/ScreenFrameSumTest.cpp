// The software frames of the game's real screens, pixel for pixel: a checksum of every pixel of
// several frames of the main menu, the level select and a level with a ball in flight. The render
// layer's shortcuts (posed copies, direct fills and blits) must draw exactly what they drew when
// these sums were taken. A change of content or of what a screen shows changes them too: look at
// the frames (written beside the test's data when a sum differs) and take the new sums.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "game/ball/Ball.h"
#include "support/ShippedGame.h"

namespace {

/// The frames of one screen, drawn and summed one after another.
class FrameSums {
 public:
  explicit FrameSums(ShippedGame& game) : render_(*game.engine.GetModule<RenderModule>()) {}

  /// Draws a frame and adds every pixel of it, read in one fixed format, to the FNV-1a sum.
  void Add() {
    render_.DrawFrame();
    Graphics& graphics = render_.graphics();
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, graphics.width(), graphics.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(frame, nullptr);
    frames_.push_back(frame);
    ASSERT_EQ(SDL_RenderReadPixels(graphics.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch),
              0);
    for (int y = 0; y < frame->h; ++y) {
      auto* row = static_cast<const Uint8*>(frame->pixels) + static_cast<std::ptrdiff_t>(y) * frame->pitch;
      for (int i = 0; i < frame->w * 4; ++i) {
        sum_ ^= row[i];
        sum_ *= 0x100000001b3ull;
      }
    }
  }
  std::uint64_t sum() const { return sum_; }
  /// Writes the frames as NAME-N.png in the temporary folder, to be looked at; returns the pattern.
  std::string Save(const std::string& name) const {
    auto folder = std::filesystem::temp_directory_path();
    for (std::size_t i = 0; i < frames_.size(); ++i)
      IMG_SavePNG(frames_[i], (folder / (name + "-" + std::to_string(i) + ".png")).c_str());
    return (folder / (name + "-N.png")).string();
  }
  ~FrameSums() {
    for (SDL_Surface* frame : frames_) SDL_FreeSurface(frame);
  }
  FrameSums(const FrameSums&) = delete;
  FrameSums& operator=(const FrameSums&) = delete;

 private:
  RenderModule& render_;
  std::vector<SDL_Surface*> frames_;
  std::uint64_t sum_ = 0xcbf29ce484222325ull;
};

constexpr float kScreenFrame = 1.f / 60.f;

void PlayFrames(ShippedGame& game, int n) {
  for (int i = 0; i < n; ++i) game.engine.Frame(kScreenFrame);
}

Ball* WaitingBallOnHook() {
  for (Ball* b : Object::FindObjectsOfType<Ball>())
    if (!b->isPushed && b->rb && b->hook) return b;
  return nullptr;
}

bool InPlay() {
  GameMenu* menu = GameMenu::instance();
  return menu && menu->CurrentMenuState == displayStates::hudScreen && WaitingBallOnHook();
}

struct ScreenSumCase {
  const char* name;
  std::uint64_t expected;
};

class ScreenFrameSumTest : public ::testing::TestWithParam<ScreenSumCase> {};

TEST_P(ScreenFrameSumTest, FramesArePixelForPixelAsRecorded) {
  const ScreenSumCase& c = GetParam();
  ShippedGame game;
  std::string screen = c.name;
  FrameSums frames(game);
  if (screen == "level") {
    // Level 11, the one with the most bodies, its help cards read, a ball pulled and let go.
    ASSERT_TRUE(game.engine.LoadNow(11));
    for (int i = 0; i < 60 && !InPlay(); ++i) game.SecondsClosingHelpCards(0.25f);
    Ball* ball = WaitingBallOnHook();
    ASSERT_NE(ball, nullptr);
    Vec2 anchor = ball->hook->position();
    Input::QueuePointer(Input::PointerAction::Down, Input::worldToScreen(ball->rb->position()));
    PlayFrames(game, 3);
    Input::QueuePointer(Input::PointerAction::Move, Input::worldToScreen(anchor + Vec2{0.3f, -1.3f}));
    PlayFrames(game, 5);
    frames.Add();
    Input::QueuePointer(Input::PointerAction::Up, Input::worldToScreen(anchor + Vec2{0.3f, -1.3f}));
    for (int shot = 0; shot < 3; ++shot) {
      PlayFrames(game, 15);
      frames.Add();
    }
  } else {
    ASSERT_TRUE(game.engine.LoadNow(0));
    PlayFrames(game, 120);
    GameMenu* menu = GameMenu::instance();
    ASSERT_NE(menu, nullptr);
    if (screen == "levelSelect") menu->LevelSelectContainer();
    PlayFrames(game, 120);
    // Frames 0, 20 and 40 after the opening animations: moving parts are caught as they move.
    for (int shot = 0; shot < 3; ++shot) {
      frames.Add();
      PlayFrames(game, 20);
    }
  }
  if (frames.sum() == c.expected) return;
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(frames.sum()));
  ADD_FAILURE() << c.name << ": the frames now sum to " << hex << "; they are written as "
                << frames.Save("holeshot-screen-" + screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFrameSumTest,
                         ::testing::Values(ScreenSumCase{"mainMenu", 0x434e72b114adbea9ull},
                                           ScreenSumCase{"levelSelect", 0xc6550e7212662378ull},
                                           ScreenSumCase{"level", 0x423c044942c50059ull}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
