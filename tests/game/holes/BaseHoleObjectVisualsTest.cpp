/*
 * Samples the timed visuals of holes: the delayed tint, the gold blink, the warning icon and the
 * pulsing outline. Each test sets a hole up in one frame, then moves time on and reads colours or
 * active flags at moments chosen to lie between two changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/holes/HoleFixture.h"

namespace {

using Kind = PointTargetType;

class BaseHoleObjectVisualsTest : public HoleFixture {
 protected:
  // The time scale is static, so a test that stops the game would also stop the tests after it.
  void TearDown() override {
    Time::timeScale = 1.f;
    HoleFixture::TearDown();
  }
  /// Whole frames of 1/60 s for the given seconds.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
};

TEST_F(BaseHoleObjectVisualsTest, TintArrivesAfterATenthOfARealSecondEvenWithTheGameStopped) {
  Time::timeScale = 0.f;
  BaseHoleObject& hole = *Hole("holeA");
  hole._type = Kind::_100pt;
  Frames(1);
  EXPECT_TRUE(SameColor(Tint(hole), Color::white()));
  // Twelve frames, twice the delay of the tint.
  Seconds(0.2f);
  EXPECT_TRUE(SameColor(Tint(hole), {1.f, 0.5f, 0.5f, 1.f}));
}

TEST_F(BaseHoleObjectVisualsTest, GoldHoleBlinksEveryTwoSeconds) {
  const Color gold{1.f, 0.8435294f, 0.1912941f, 1.f};
  BaseHoleObject& hole = *Hole("holeA");
  hole._type = Kind::GoldGameFinish;
  Frames(1);
  EXPECT_TRUE(SameColor(Tint(hole), gold)) << "the first step runs at once";
  struct Step {
    float after;  // seconds since the previous step
    bool gold;
  };
  // The samples fall at about 0.3, 2.3, 4.3, 6.3 and 8.3 s, shortly after the blink steps at 2, 4,
  // 6 and 8 s. The first is white because the tint routine overwrites the opening gold at 0.1 s.
  const Step steps[] = {{0.3f, false}, {2.f, false}, {2.f, true}, {2.f, false}, {2.f, true}};
  for (const Step& s : steps) {
    Seconds(s.after);
    EXPECT_TRUE(SameColor(Tint(hole), s.gold ? gold : Color::white())) << "at " << Time::time;
  }
}

TEST_F(BaseHoleObjectVisualsTest, VelocityLevelWarningFollowsTheFastEnoughMarker) {
  rules->isVelocityLevel = true;
  BaseHoleObject& hole = *Hole("holeA");
  hole.WarningIconPrefab = ObjectPaths::FindById("effect");
  Frames(1);
  Ref<GameObject> icon = hole.InstancedObject;
  ASSERT_TRUE(icon);
  Seconds(0.2f);
  EXPECT_TRUE(icon->activeSelf());
  rules->IsWinVelocityLevelMarker = true;
  // The marker is followed frame by frame, so one frame is enough in either direction.
  Frames(1);
  EXPECT_FALSE(icon->activeSelf());
  rules->IsWinVelocityLevelMarker = false;
  Frames(1);
  EXPECT_TRUE(icon->activeSelf());
}

TEST_F(BaseHoleObjectVisualsTest, WaitingHoleOutlineFadesOutAndBackIn) {
  rules->isMultiBallToHoleLevel = true;
  BaseHoleObject& hole = *Hole("holeB");
  hole.HighlightOutlinePrefab = ObjectPaths::FindById("outline");
  Frames(1);
  ASSERT_TRUE(hole.HighlightOutlinePrefabInstanced);
  SpriteRenderer* sprite = hole.HighlightOutlinePrefabInstanced->children().front()->GetComponent<SpriteRenderer>();
  struct Step {
    float after;
    Color color;
  };
  // Added up, the samples lie at 2.5, 4.2, 8.7 and 10.5 s. Red is 1 in both end colours, so only
  // alpha and green are compared.
  const Step steps[] = {
      {2.5f, {1.f, 0.f, 0.f, 1.f}},  // shown for 3 s
      {1.7f, {1.f, 1.f, 1.f, 0.f}},  // faded out within about 1 s
      {4.5f, {1.f, 1.f, 1.f, 0.f}},  // hidden for 5 s
      {1.8f, {1.f, 0.f, 0.f, 1.f}},  // faded back in
  };
  for (const Step& s : steps) {
    Seconds(s.after);
    Color c = sprite->color;
    EXPECT_NEAR(c.a, s.color.a, 0.02f) << "at " << Time::time;
    EXPECT_NEAR(c.g, s.color.g, 0.02f) << "at " << Time::time;
  }
}

}  // namespace
