/*
 * Checks that one fireworks object survives scene loads and serves later levels. The first
 * instance is kept and hidden; copies in later scenes stay inactive and pass InitFireworks on to
 * it. A show lasts 12 real seconds, is restarted by another call and is cut short when its level
 * is unloaded.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/holes/FireworksLevelFinishStatic.h"
#include "game/holes/PointsFixture.h"

namespace {

class FireworksLevelFinishStaticTest : public PointsFixture {};

TEST_F(FireworksLevelFinishStaticTest, TheFirstFireworksAreKeptHiddenAcrossSceneLoads) {
  GameObject* first = ObjectPaths::FindById("fireworks");
  ASSERT_NE(first, nullptr);
  FireworksLevelFinishStatic* kept = FireworksLevelFinishStatic::instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(&kept->gameObject(), first);
  EXPECT_TRUE(kept->mainInstance);
  EXPECT_FALSE(first->activeSelf());

  // The next level brings its own fireworks under the same id, so the lookup below finds the copy
  // and not the kept object.
  Load("points_next_level.json");
  Frames(1);
  EXPECT_EQ(FireworksLevelFinishStatic::instance(), kept) << "the same object survives the load";
  GameObject* second = ObjectPaths::FindById("fireworks");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_FALSE(second->GetComponent<FireworksLevelFinishStatic>()->mainInstance);
}

TEST_F(FireworksLevelFinishStaticTest, ShownOverTheViewForTwelveRealSecondsThenHiddenForTheNextTime) {
  // After this load the id leads to the copy, which lets the test call InitFireworks on an object
  // other than the kept one.
  Load("points_next_level.json");
  Frames(1);
  FireworksLevelFinishStatic* kept = FireworksLevelFinishStatic::instance();
  ASSERT_NE(kept, nullptr);
  // The level-complete screen stops the game; the fireworks count real time.
  Time::timeScale = 0.f;
  ObjectPaths::FindById("fireworks")->GetComponent<FireworksLevelFinishStatic>()->InitFireworks();
  EXPECT_TRUE(kept->gameObject().activeSelf()) << "a later scene's copy shows the kept one";
  EXPECT_FLOAT_EQ(kept->transform().position().x, -2.f);
  EXPECT_FLOAT_EQ(kept->transform().position().y, 7.f);
  auto particles = kept->GetComponentsInChildren<ParticleSystem>();
  ASSERT_FALSE(particles.empty());
  for (ParticleSystem* p : particles) EXPECT_TRUE(p->isPlaying()) << p->gameObject().name();
  // Every firework bursts within its first cycle although game time stands still.
  std::vector<bool> burst(particles.size(), false);
  // The 120 frames are 2 s of the show. `burst` remembers a firework once it had particles, since
  // its count may drop to 0 again before the loop ends.
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    for (std::size_t i = 0; i < particles.size(); ++i) burst[i] = burst[i] || particles[i]->particleCount() > 0;
  }
  EXPECT_EQ(burst, std::vector<bool>(particles.size(), true));
  // 2 + 9.9 = 11.9 s, just before the end; the next 0.2 s pass the 12 s mark.
  Seconds(9.9f);
  EXPECT_TRUE(kept->gameObject().activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(kept->gameObject().activeSelf());

  Time::timeScale = 1.f;
  kept->InitFireworks();
  EXPECT_TRUE(kept->gameObject().activeSelf()) << "the next completion shows them again";
  Seconds(6.f);
  kept->InitFireworks();
  // 16 s after the first call but 10 s after the second: a countdown left from the first would
  // have hidden them by now.
  Seconds(10.f);
  EXPECT_TRUE(kept->gameObject().activeSelf()) << "a second show within the 12 s starts them afresh";
  Seconds(2.1f);
  EXPECT_FALSE(kept->gameObject().activeSelf());
}

// Continue pressed at once: the next level loads while the fireworks still play. They belong to
// the level they celebrate and end with it.
TEST_F(FireworksLevelFinishStaticTest, FireworksEndWithTheirLevel) {
  FireworksLevelFinishStatic* kept = FireworksLevelFinishStatic::instance();
  ASSERT_NE(kept, nullptr);
  Time::timeScale = 0.f;
  kept->InitFireworks();
  Seconds(1.f);
  ASSERT_TRUE(kept->gameObject().activeSelf());
  Load("points_next_level.json");
  Time::timeScale = 1.f;
  Frames(2);
  EXPECT_EQ(FireworksLevelFinishStatic::instance(), kept);
  EXPECT_FALSE(kept->gameObject().activeSelf()) << "gone with the level they were shown over";

  kept->InitFireworks();
  // A countdown left from the earlier show would have run about 1 + 11 s and two frames, just over
  // 12, and hidden them.
  Seconds(11.f);
  EXPECT_TRUE(kept->gameObject().activeSelf()) << "shown over the level still loaded: the full 12 s";
}

}  // namespace
