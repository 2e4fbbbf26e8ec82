/*
 * Throws balls at a tree and follows what a hit sets off: a shake of limited reach, then a group
 * of hidden crystals appearing with a sound. The field shaking counts the shakes now running, so
 * overlapping hits add up and each one takes its own share away when it ends. The crystals and
 * their sound come once per tree, however often it is hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hazards/ShakedTree.h"
#include "support/PropTableFixture.h"

namespace {

/// The game's tree prefab at the origin (shake of 1.2 s) with a group of two crystals below it.
class ShakedTreeTest : public PropTableFixture {
 protected:
  void SetUp() override {
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "tree_table.json");
    tree = ObjectPaths::FindById("tree")->GetComponent<ShakedTree>();
    crystals = ObjectPaths::FindById("treeCrystals");
    // Empties the sound log, so that later reads hold only what the test itself caused.
    Sounds();
  }
  static std::vector<std::string> Sounds() {
    std::vector<std::string> keys;
    if (AudioModule* audio = AudioModule::Current())
      for (auto& entry : audio->log().Take()) keys.push_back(entry.key);
    return keys;
  }
  /// A ball thrown at the crown from the left; it is gone again after the hit.
  void HitCrown() {
    Rigidbody2D* ball = FloatingBall({-2.f, 0.5f}, {8.f, 0.f});
    Ref<GameObject> object = &ball->gameObject();
    int before = tree->shaking;
    // Waits for the count to rise instead of for a fixed time, and gives up after 60 frames. The
    // ball is removed straight after, so that it cannot hit again.
    for (int frame = 0; frame < 60 && tree->shaking == before; ++frame) Frames(1);
    if (GameObject* o = object.get()) Object::Destroy(o);
  }

  ShakedTree* tree = nullptr;
  GameObject* crystals = nullptr;
};

TEST_F(ShakedTreeTest, AHitShakesTheTreeThenDropsTheCrystals) {
  struct Case {
    float after;  // seconds after the hit
    bool shaking;
    bool crystalsShown;
  };
  // The times must rise, because elapsed only grows. With a shake of 1.2 s, 1.15 is still inside
  // and 1.3 is past it; the crystals follow a little later, by 1.5.
  const Case cases[] = {{0.5f, true, false}, {1.15f, true, false}, {1.3f, false, false}, {1.5f, false, true}};
  EXPECT_FALSE(crystals->activeSelf()) << "hidden at start";
  Vec3 home = tree->transform().position();
  HitCrown();
  // The frame in which the hit was noticed already counts as the first.
  float elapsed = 1.f / 60.f;
  float largest = 0.f;
  for (const Case& c : cases) {
    while (elapsed < c.after) {
      Frames(1);
      elapsed += 1.f / 60.f;
      Vec3 at = tree->transform().position();
      largest = std::max({largest, std::fabs(at.x - home.x), std::fabs(at.y - home.y)});
    }
    SCOPED_TRACE(c.after);
    EXPECT_EQ(tree->shaking > 0, c.shaking);
    EXPECT_EQ(crystals->activeSelf(), c.crystalsShown);
  }
  EXPECT_GT(largest, 0.f) << "it moved";
  EXPECT_LE(largest, tree->ShakeAmount + 1e-5f) << "by at most the shake amount";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Nails"}));
}

TEST_F(ShakedTreeTest, ATreeShakenAgainDropsItsCrystalsOnlyOnce) {
  for (int hit = 0; hit < 3; ++hit) {
    HitCrown();
    EXPECT_EQ(tree->shaking, 1) << "hit " << hit << " starts a shake";
    Seconds(2.f);
    EXPECT_EQ(tree->shaking, 0);
    EXPECT_TRUE(crystals->activeSelf());
  }
  // Stands for a crystal that was picked up: another shake must not bring it back.
  Object::Destroy(ObjectPaths::FindById("c1"));
  HitCrown();
  Seconds(2.f);
  EXPECT_FALSE(ObjectPaths::FindById("c1")) << "a collected crystal does not come back";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Nails"})) << "the crystals fall once";
}

TEST_F(ShakedTreeTest, TwoQuickHitsShakeTwiceAtOnce) {
  HitCrown();
  // At 0.3 s the first shake still has about 0.9 s to go, so the second one overlaps it.
  Seconds(0.3f);
  HitCrown();
  EXPECT_EQ(tree->shaking, 2);
  Seconds(1.5f);
  EXPECT_EQ(tree->shaking, 0);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Nails"}));
}

}  // namespace
