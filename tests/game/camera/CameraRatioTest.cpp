/*
 * Resizes the screen and checks that the camera's viewport shrinks to a centred 9:16 area, leaving
 * bars on the two sides where the screen is too long.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraRatio.h"
#include "support/EngineFixture.h"

namespace {

struct ScreenCase {
  int width, height;
  Rect expected;
};

class CameraRatioTest : public EngineFixture {};

TEST_F(CameraRatioTest, LetterboxesAndPillarboxesToTheFieldShape) {
  // For 1080x2400 the screen ratio 0.45 divided by 0.5625 gives a height of 0.8, and (1 - 0.8) / 2
  // = 0.1 is the bar below.
  const std::vector<ScreenCase> cases = {
      {540, 960, {0.f, 0.f, 1.f, 1.f}},
      {1080, 2400, {0.f, 0.1f, 1.f, 0.8f}},            // a tall phone: bars above and below
      {1920, 1080, {0.341797f, 0.f, 0.316406f, 1.f}},  // a desktop: bars at the sides
  };
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  go->AddComponent<CameraTools::CameraRatio>();
  int savedW = Screen::width, savedH = Screen::height;
  for (auto& c : cases) {
    Screen::width = c.width;
    Screen::height = c.height;
    // The viewport is refitted during a frame, not when the size is assigned.
    Frames(1);
    EXPECT_NEAR(cam->rect.x, c.expected.x, 1e-5) << c.width << "x" << c.height;
    EXPECT_NEAR(cam->rect.y, c.expected.y, 1e-5) << c.width << "x" << c.height;
    EXPECT_NEAR(cam->rect.width, c.expected.width, 1e-5) << c.width << "x" << c.height;
    EXPECT_NEAR(cam->rect.height, c.expected.height, 1e-5) << c.width << "x" << c.height;
  }
  // The size is global and would otherwise leak into later tests.
  Screen::width = savedW;
  Screen::height = savedH;
}

}  // namespace
