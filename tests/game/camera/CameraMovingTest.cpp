#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/camera/CameraMoving.h"
#include "game/level/GameManager.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudContainerScript.h"
#include "support/EngineFixture.h"

namespace {

class CameraMovingTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/camera_tall.json",
                                LoadSceneMode::Single));
    Frames(1);
    GameMenu::instance()->HudContainer();
    Frames(3);  // the start-up wait: one frame and 0.01 s
    mover = CameraMoving::instance();
    ASSERT_NE(mover, nullptr);
    ASSERT_TRUE(mover->CanAcessVars);
  }
  float CameraY() { return mover->transform().position().y; }
  CameraMoving* mover = nullptr;
};

TEST_F(CameraMovingTest, ReadsTheLevelBoundsAndSwitchesTheirColliderOff) {
  EXPECT_FLOAT_EQ(mover->YcameraMaxBounds, 15.f);
  EXPECT_FLOAT_EQ(mover->YcameraMinBounds, -5.f);
  EXPECT_TRUE(mover->doNeedNavigateToBall);
  EXPECT_FALSE(mover->BoxCollBounds->enabled());
  EXPECT_TRUE(mover->IsObjectinCameraArea({100.f, 4.9f})) << "only the height counts";
  EXPECT_FALSE(mover->IsObjectinCameraArea({0.f, 5.1f}));
}

TEST_F(CameraMovingTest, ScrollsUpToTheBoundsWhileABallIsInPlayThenEasesBack) {
  GameManager::GameBallPushStarted = true;
  // Mid-screen: a pointer still at height 0 would sit in the bottom band and scroll down.
  Input::QueuePointer(Input::PointerAction::Move, {270.f, 480.f});
  Input::QueueKey("w", true);
  Frames(60);
  EXPECT_NEAR(CameraY(), 2.f, 0.1f) << "PanSpeed 2 units a second";
  Frames(600);
  EXPECT_NEAR(mover->UpRightWorldSpaceCameraPoint.y, 15.f, 0.1f) << "the top of the view stops at the bounds";
  Input::QueueKey("w", false);
  GameManager::GameBallPushStarted = false;
  Frames(600);
  EXPECT_NEAR(CameraY(), 0.f, 0.1f) << "no ball in play: back to the start height";
}

// The HUD that moves with the camera is the kept HUD container, whatever the designer named.
TEST_F(CameraMovingTest, CarriesTheHudContainer) {
  ASSERT_NE(GameMenu::hudContainerScriptStatic.get(), nullptr);
  EXPECT_EQ(mover->HudVanvas.get(), &GameMenu::hudContainerScriptStatic->gameObject());
}

// A mouse stays where it let go of the ball, low on the screen: the bottom band scrolls only
// while the button is held there (and the top band likewise).
TEST_F(CameraMovingTest, EdgeBandsScrollOnlyWhileThePointerIsHeld) {
  GameManager::GameBallPushStarted = true;
  Input::QueueKey("w", true);
  Frames(60);
  Input::QueueKey("w", false);
  Frames(1);
  const float raised = CameraY();
  ASSERT_GT(raised, 1.5f);
  Input::QueuePointer(Input::PointerAction::Move, {270.f, 20.f});
  Frames(60);
  EXPECT_FLOAT_EQ(CameraY(), raised) << "a pointer resting in the bottom band does not scroll";
  Input::QueuePointer(Input::PointerAction::Down, {270.f, 20.f});
  Frames(30);
  EXPECT_LT(CameraY(), raised - 0.5f) << "held there, it scrolls down";
  Input::QueuePointer(Input::PointerAction::Up, {270.f, 20.f});
  Frames(1);
  const float lowered = CameraY();
  Input::QueuePointer(Input::PointerAction::Move, {270.f, 950.f});
  Frames(30);
  EXPECT_FLOAT_EQ(CameraY(), lowered) << "nor one resting in the top band";
  GameManager::GameBallPushStarted = false;
}

TEST_F(CameraMovingTest, StandsStillWhileTheGameIsNotActive) {
  GameManager::GameBallPushStarted = true;
  GameMenu::instance()->changeDisplayState(displayStates::GamePausedScreen);
  Input::QueueKey("w", true);
  Frames(60);
  EXPECT_FLOAT_EQ(CameraY(), 0.f);
  GameManager::GameBallPushStarted = false;
}

}  // namespace
