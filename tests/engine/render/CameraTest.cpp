/*
 * Checks how a camera converts points between world, screen and viewport space, and which camera
 * counts as the main one. The fixture supplies the tagged camera, and the expected pixels follow
 * from a 540 by 960 screen. The orthographic size is half the visible height in units, so 4.8
 * shows 9.6 units over 960 pixels, or 100 pixels per unit. The main camera tests change tags,
 * enabled flags and objects between calls, because the answer has to follow them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFixture.h"

namespace {

class CameraTest : public RenderFixture {};

struct ConversionCase {
  const char* name;
  float orthographicSize;
  Vec2 cameraAt;
  Rect viewport;
  Vec2 world;
  Vec2 screen;  // expected pixels, origin bottom-left
};

TEST_F(CameraTest, WorldAndScreenPointsConvertBothWays) {
  // The camera's position lands in the middle of its viewport. "up right" gives 270 + 1 * 100 and
  // 480 + 2 * 100. Size 9.6 halves the scale, so -2 gives 270 - 100 = 170. The right half spans
  // 270 to 540 with its middle at 405. The letterbox is 480 pixels high for 9.6 units, hence 50
  // per unit and 320, 530.
  const ConversionCase cases[] = {
      {"centre", 4.8f, {0, 0}, {0, 0, 1, 1}, {0, 0}, {270, 480}},
      {"up right", 4.8f, {0, 0}, {0, 0, 1, 1}, {1, 2}, {370, 680}},
      {"moved camera", 4.8f, {3, -1}, {0, 0, 1, 1}, {3, -1}, {270, 480}},
      {"zoomed out", 9.6f, {0, 0}, {0, 0, 1, 1}, {-2, 4}, {170, 680}},
      {"right half viewport", 4.8f, {0, 0}, {0.5f, 0, 0.5f, 1}, {0, 0}, {405, 480}},
      {"letterboxed: 50 pixels per unit", 4.8f, {0, 0}, {0, 0.25f, 1, 0.5f}, {1, 1}, {320, 530}},
  };
  for (const auto& c : cases) {
    // The same camera serves each case, so size, position and viewport are set afresh every time
    // and nothing carries over.
    camera->orthographicSize = c.orthographicSize;
    camera->transform().SetPosition(c.cameraAt);
    camera->rect = c.viewport;
    Vec3 screen = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f) << c.name;
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f) << c.name;
    Vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f) << c.name;
    EXPECT_NEAR(back.y, c.world.y, 1e-4f) << c.name;
    // This round trip only shows that the two viewport conversions undo each other; the next test
    // pins down actual values.
    Vec3 viewport = camera->WorldToViewportPoint(c.world);
    Vec3 again = camera->ViewportToWorldPoint(viewport);
    EXPECT_NEAR(again.x, c.world.x, 1e-4f) << c.name;
    EXPECT_NEAR(again.y, c.world.y, 1e-4f) << c.name;
  }
}

TEST_F(CameraTest, ViewportCornersAndPixelSize) {
  camera->rect = {0.5f, 0.f, 0.5f, 1.f};
  EXPECT_EQ(camera->pixelWidth(), 270);
  EXPECT_EQ(camera->pixelHeight(), 960);
  Vec3 bottomLeft = camera->ViewportToWorldPoint({0, 0, 0});
  // Half the width is the half height times the aspect of the viewport, not of the screen: 4.8 *
  // 270 / 960 = 1.35.
  EXPECT_NEAR(bottomLeft.x, -1.35f, 1e-4f);
  EXPECT_NEAR(bottomLeft.y, -4.8f, 1e-4f);
}

TEST_F(CameraTest, DegenerateSizeDoesNotDivideByZero) {
  camera->orthographicSize = 0.f;
  // With no visible height there is no right answer to expect, so just a finite result is
  // required.
  Vec3 world = camera->ScreenToWorldPoint({100, 100, 0});
  EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedEnabledOne) {
  GameObject* other = GameObject::Create("Side Camera");
  Camera* side = other->AddComponent<Camera>();
  // "Side Camera" comes later in scene order but only the first is tagged.
  EXPECT_EQ(Camera::main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), side) << "without an enabled tagged camera the first enabled one is main";
  // The fixture's camera is still disabled and this deactivates the other one's object, so no
  // candidate is left and the answer is null.
  other->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MainCameraFollowsTagsAndTheTreeBetweenCalls) {
  GameObject* other = GameObject::Create("Side Camera");
  Camera* side = other->AddComponent<Camera>();
  ASSERT_EQ(Camera::main(), camera);
  // A tag changes no tree: the next call still reads it.
  camera->gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(), camera) << "the first enabled camera, now that none is tagged";
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), side);
  Object::Destroy(other);
  // A frame passes before the check, so nothing is said here about the answer in the same frame as
  // Destroy.
  Frames(1);
  EXPECT_EQ(Camera::main(), camera) << "a destroyed camera is never the answer";
  GameObject* late = GameObject::Create("Late Camera");
  Camera* added = late->AddComponent<Camera>();
  // The fixture's camera lost its tag above, so the late camera wins by its tag although it was
  // created last.
  late->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), added) << "a camera added since the last call counts";
}

TEST_F(CameraTest, InputMapsPointsThroughTheMainCamera) {
  camera->transform().SetPosition(Vec2{1, 1});
  ASSERT_TRUE(Input::worldToScreen && Input::screenToWorld);
  Vec2 screen = Input::worldToScreen({1, 1});
  EXPECT_NEAR(screen.x, 270.f, 1e-3f);
  EXPECT_NEAR(screen.y, 480.f, 1e-3f);
  // 370 is 100 pixels right of the centre, which is one unit, added to the camera's own x of 1.
  Vec2 world = Input::screenToWorld({370, 480});
  EXPECT_NEAR(world.x, 2.f, 1e-4f);
  EXPECT_NEAR(world.y, 1.f, 1e-4f);
}

}  // namespace
