/*
 * Sets a looping timer by hand and checks that the text takes its red, green and blue from three
 * curves, and that hiding acts on the text's parent.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/holes/GoalHoleTextPopup.h"
#include "support/EngineFixture.h"

namespace {

class GoalHoleTextPopupTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    panel = GameObject::Create("Panel");
    GameObject* label = GameObject::Create("Label", &panel->transform());
    text = label->AddComponent<Text>();
    text->color = Color(0.f, 0.f, 0.f, 0.6f);
    cycle = GameObject::Create("Cycle")->AddComponent<GoalHoleTextPopup>();
    cycle->ColoredText = text;
    // Red rises, green falls and blue stays constant, so one timer value foretells the three
    // channels.
    cycle->RChannelColorRadial = Curve::Linear(0.f, 0.f, 1.f, 1.f);
    cycle->GChannelColorRadial = Curve::Linear(0.f, 1.f, 1.f, 0.f);
    cycle->BChannelColorRadial = Curve::Constant(0.5f);
  }
  GameObject* panel = nullptr;
  Text* text = nullptr;
  GoalHoleTextPopup* cycle = nullptr;
};

TEST_F(GoalHoleTextPopupTest, TheColourFollowsTheCurvesOnceASecondAndKeepsItsAlpha) {
  // Past 1 the timer restarts at 0 and does not keep the excess: 1.05 gives red 0, not 0.05.
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {0.75f, 0.75f}, {1.05f, 0.f}, {0.3f, 0.3f}};
  for (auto [timer, red] : cases) {
    cycle->loopingTimer = timer;
    Frames(1);
    EXPECT_NEAR(text->color.r, red, 1e-5f) << timer;
    EXPECT_NEAR(text->color.g, 1.f - red, 1e-5f) << timer;
    EXPECT_NEAR(text->color.b, 0.5f, 1e-5f) << timer;
    EXPECT_FLOAT_EQ(text->color.a, 0.6f) << timer;
  }
}

TEST_F(GoalHoleTextPopupTest, HideHidesTheTextsParent) {
  cycle->Hide();
  EXPECT_FALSE(panel->activeSelf());
  // Only the parent is switched off; the label's own flag stays set.
  EXPECT_TRUE(text->gameObject().activeSelf());
}

}  // namespace
