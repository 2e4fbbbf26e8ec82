#include <gtest/gtest.h>

#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "support/EngineFixture.h"

namespace {

class UIModuleTest : public EngineFixture {};

TEST_F(UIModuleTest, AFrameDrawnRightAfterALoadShowsTheCanvases) {
  // No game frame has run yet (a screenshot straight after loading): the UI must be drawn already.
  ASSERT_TRUE(engine->LoadNow(std::string("ui_fills"), LoadSceneMode::Single));
  auto* render = engine->GetModule<RenderModule>();
  ASSERT_NE(render, nullptr);
  render->DrawFrame();
  // "whole" is a red block of 100 x 100 at (20, 820) from the bottom-left.
  Color c = render->graphics().ReadPixel(70, 960 - 870);
  EXPECT_GT(c.r, 0.9f);
  EXPECT_LT(c.g, 0.1f);
}

}  // namespace
