/*
 * Checks three menu widgets by stepping frames by hand: a title that reveals its child after a
 * delay, a slider that trails another, and a slider that follows the pointer without a press. The
 * first two are built from bare objects in an empty scene, while the pointer test loads a UI
 * fixture and moves the pointer over it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFixture.h"
#include "game/menus/AppearedTitle.h"
#include "game/menus/ImprovedSlider.h"
#include "game/menus/SliderWithInertia.h"
#include "support/EngineFixture.h"

namespace {

class MenuWidgetsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine->CreateScene("widgets");
  }
};

TEST_F(MenuWidgetsTest, ATitlesChildAppearsWhenTheTitleHasBeenShownForAWhile) {
  GameObject* title = GameObject::Create("Title");
  GameObject* words = GameObject::Create("Words", &title->transform());
  // Hidden before the component is added, so that the showing under test is the SetActive(true)
  // below.
  title->SetActive(false);
  title->AddComponent<AppearedTitle>();
  Time::timeScale = 0.f;  // on a menu: the wait is in real time
  title->SetActive(true);
  EXPECT_FALSE(words->activeSelf());
  // At 60 frames a second, 45 frames are 0.75 s and 5 more make about 0.83 s, so the wait must end
  // between the two.
  Frames(45);
  EXPECT_FALSE(words->activeSelf());
  Frames(5);
  EXPECT_TRUE(words->activeSelf());
  title->SetActive(false);
  title->SetActive(true);
  EXPECT_FALSE(words->activeSelf()) << "every showing starts it again";
  // The time scale is global and would otherwise stay at zero for later tests in the process.
  Time::timeScale = 1.f;
}

TEST_F(MenuWidgetsTest, AFollowingSliderClosesTheGapByItsInertiaEachFrame) {
  GameObject* lead = GameObject::Create("Lead");
  auto* leadSlider = lead->AddComponent<Slider>();
  auto* follower = GameObject::Create("Follower")->AddComponent<Slider>();
  auto* inertia = lead->AddComponent<SliderWithInertia>();
  inertia->otherSliderRef = Ref<Slider>(follower);
  Frames(1);
  leadSlider->SetValue(1.f);
  // Starting from 0 with the lead at 1, one step of 0.1 s closes 0.95 * 0.1 of the gap, which
  // gives 0.095.
  inertia->prevInertiaVal = 0.f;
  Frames(1, 0.1f);
  EXPECT_NEAR(follower->value, 0.095f, 1e-4f) << "0.95 of the gap per second";
  // A direct call takes one more step with the last frame's 0.1 s: 0.095 + 0.905 * 0.095 is about
  // 0.181.
  EXPECT_NEAR(inertia->inertiafunc(1.f), 0.095f + (1.f - 0.095f) * 0.95f * 0.1f, 1e-4f);
  Frames(600, 0.05f);
  EXPECT_NEAR(follower->value, 1.f, 1e-3f) << "it gets there";
}

class ImprovedSliderTest : public UiFixture {};

TEST_F(ImprovedSliderTest, TheHandleFollowsAPointerThatSlidesOntoTheBarWithoutAPress) {
  Load("ui_widgets");
  auto* slider = Get<Slider>("#volume");
  ASSERT_NE(slider, nullptr);
  auto* improved = slider->gameObject().AddComponent<ImprovedSlider>();
  Move({100, 900});  // elsewhere first
  // The slider reads 3 at x 198 and 6 at x 306, so 36 pixels make one unit of its value.
  Move({198, 630});  // onto the bar: 30% along its track
  EXPECT_TRUE(improved->isOverState);
  EXPECT_FLOAT_EQ(slider->value, 3.f);
  Frames(1);
  Move({306, 630});
  Frames(1);  // it follows from the frame after a move
  EXPECT_FLOAT_EQ(slider->value, 6.f) << "followed without a press";
  Move({306, 900});  // off the bar, straight down: the leaving drag keeps the value
  EXPECT_FALSE(improved->isOverState);
  Move({200, 900});
  EXPECT_FLOAT_EQ(slider->value, 6.f) << "no longer followed";
}

}  // namespace
