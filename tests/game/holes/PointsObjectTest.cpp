/*
 * Checks crystals that pay their points once when the player's ball touches them and then
 * disappear. Balls are dropped from above the crystal at the origin and fall through it under real
 * physics. The tests follow what a pick-up leaves behind (score, sound, pop-up and a detached
 * effect) and cover a ball with another tag and a level without its driver.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TextRenderer.h"
#include "game/holes/PointsFixture.h"
#include "game/holes/PointsObject.h"

namespace {

class PointsObjectTest : public PointsFixture {
 protected:
  static int Count(const std::vector<std::string>& keys, const std::string& key) {
    return static_cast<int>(std::count(keys.begin(), keys.end(), key));
  }
};

// The target is the sum over both crystals of the fixture level, 25 + 40 = 65, read after one
// frame.
TEST_F(PointsObjectTest, TheLevelKnowsTheSumOfItsCrystals) {
  ASSERT_NE(rules, nullptr);
  Frames(1);
  EXPECT_EQ(rules->levelPointsTargetReachDebug, 25 + 40);
}

TEST_F(PointsObjectTest, TheBallCollectsACrystalOnce) {
  Frames(1);
  Sounds();
  // A score that is not zero shows that the award is added to it: 3 + 25 = 28.
  stats->currScore = 3;
  // The Ref turns empty once the object is destroyed, so it can be tested after the pick-up where
  // a plain pointer would dangle.
  Ref<GameObject> crystal = ObjectPaths::FindById("crystal");
  ASSERT_TRUE(crystal);
  ASSERT_NE(crystal->transform().Find("CollectEffect"), nullptr);
  Ball(Vec2(0.f, 1.f));  // falls through the crystal with both of its colliders
  Frames(40);
  EXPECT_EQ(stats->currScore, 3 + 25);
  EXPECT_FALSE(crystal) << "the crystal is gone";
  EXPECT_EQ(Count(Sounds(), "ponitsCrystall"), 1);
  auto shown = ShownPopups();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front()->GetComponentInChildren<TextRenderer>()->text, "+25 ");
  EXPECT_LT(shown.front()->transform().position().y, 1.f) << "shown at the crystal, not at the template";

  // The collect effect is a copy, shown where the crystal was, and removed after 2 s.
  std::vector<ParticleSystem*> bursts;
  for (ParticleSystem* particles : Object::FindObjectsOfType<ParticleSystem>())
    if (particles->gameObject().name() == "CollectEffect") bursts.push_back(particles);
  ASSERT_EQ(bursts.size(), 1u);
  Ref<GameObject> copy = &bursts.front()->gameObject();
  // The effect must have no parent: as a child of the crystal it would be destroyed with it.
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_NEAR(copy->transform().position().x, 0.f, 1e-4f);
  EXPECT_NEAR(copy->transform().position().y, 0.f, 1e-4f);
  // The pick-up happened during the 40 frames above, so two more seconds surely pass the end of
  // the effect's life.
  Seconds(2.f);
  EXPECT_FALSE(copy);
  EXPECT_EQ(stats->currScore, 3 + 25);
}

TEST_F(PointsObjectTest, OnlyThePlayersBallCollects) {
  Frames(1);
  Ref<GameObject> crystal = ObjectPaths::FindById("crystal");
  Ball(Vec2(0.f, 1.f), "PyramidBalls");
  Frames(40);
  EXPECT_TRUE(crystal);
  EXPECT_EQ(stats->currScore, 0);
}

TEST_F(PointsObjectTest, WithoutALevelDriverTheCrystalStillGoes) {
  Frames(1);
  // With the manager destroyed there is no driver to take the points, yet the crystal must still
  // be removed.
  Object::Destroy(ObjectPaths::FindById("manager"));
  Frames(1);
  Ref<GameObject> crystal = ObjectPaths::FindById("crystal");
  Ball(Vec2(0.f, 1.f));
  Frames(40);
  EXPECT_FALSE(crystal);
}

}  // namespace
