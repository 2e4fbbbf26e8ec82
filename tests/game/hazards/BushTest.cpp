/*
 * Flies balls at a bush in a loaded scene and follows the exchange frame by frame: the outer area
 * tracks a ball, the leaf collider switches off at the touch, and a tenth of a second later the
 * ball is thrown while the box hand is held off. The throw arithmetic is checked apart from the
 * scene, on a bush built directly. Scene tests read the outcome from velocities, the tracked
 * count, the static hold flag of the box hand and an audio log that empties on reading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/hazards/Bush.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/BoxHand.h"
#include "support/PropTableFixture.h"

namespace {

/// The game's bush prefab (leaves of radius 0.42 inside an outer area of 0.78) at the origin, with
/// a hidden crystal group, and a bush without an outer area above it.
class BushTest : public PropTableFixture {
 protected:
  void SetUp() override {
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "bush_table.json");
    bush = ObjectPaths::FindById("bush")->GetComponent<Bush>();
    bare = ObjectPaths::FindById("bareBush")->GetComponent<Bush>();
    // Drains whatever loading the table has logged, so that a test's first call reports sounds
    // made after set-up.
    Sounds();
  }
  // Takes the entries out of the log, so a second call returns just what was played since the
  // first. Without an audio module the list is empty.
  static std::vector<std::string> Sounds() {
    std::vector<std::string> keys;
    if (AudioModule* audio = AudioModule::Current())
      for (auto& entry : audio->log().Take()) keys.push_back(entry.key);
    return keys;
  }
  /// Runs frames until the body's velocity is no longer the given one (at most the limit).
  float SecondsUntilVelocityChanges(Rigidbody2D& body, Vec2 from, float limit) {
    // Time is counted in whole 60 Hz frames. A velocity that already differs gives 0, and one that
    // stays the same gives about the limit, which the callers' tolerance then rejects.
    float waited = 0.f;
    while (waited < limit && (body.velocity() - from).magnitude() < 1e-3f) {
      Frames(1);
      waited += 1.f / 60.f;
    }
    return waited;
  }
  static int LeafBursts() {
    int count = 0;
    for (ParticleSystem* p : Object::FindObjectsOfType<ParticleSystem>())
      if (p->gameObject().name().find("LeafBurst") != std::string::npos && p->gameObject().activeSelf()) ++count;
    return count;
  }
  bool LeavesOn() const { return bush->LeafCollider()->enabled(); }

  Bush* bush = nullptr;
  Bush* bare = nullptr;
};

TEST(BushThrowTest, TheNewDirectionIsBentTowardsTheRandomPointByTheSeed) {
  struct Case {
    float seed;
    bool friction;
    Vec2 velocity;
    float speed;
    Vec2 random;
    Vec2 expected;
  };
  // The direction is the velocity at unit length, blended with the random point by the seed and
  // then multiplied by the speed. For seed 0.5, (0, 1) and (1, -1) meet at (0.5, 0), and speed 4
  // makes that (2, 0). The blend is not brought back to unit length: seed 1 with (-1, 0.5) at
  // speed 5 gives (-5, 2.5), which is faster than 5.
  const Case cases[] = {
      {0.f, false, {3.f, 4.f}, 5.f, {-1.f, 1.f}, {3.f, 4.f}},     // keeps direction and speed
      {0.f, false, {3.f, 4.f}, 10.f, {-1.f, 1.f}, {6.f, 8.f}},    // the ball's own speed reading
      {1.f, false, {3.f, 4.f}, 5.f, {-1.f, 0.5f}, {-5.f, 2.5f}},  // fully random
      {0.5f, false, {0.f, 2.f}, 4.f, {1.f, -1.f}, {2.f, 0.f}},    // half way
      {2.f, false, {0.f, 2.f}, 4.f, {1.f, -1.f}, {4.f, -4.f}},    // the seed is clamped to 1
      {-1.f, false, {0.f, 2.f}, 4.f, {1.f, -1.f}, {0.f, 4.f}},    // and to 0
      {0.f, true, {0.f, -2.f}, 2.f, {1.f, 1.f}, {0.f, -1.9f}},    // friction scales it
      {0.5f, false, {0.f, 0.f}, 0.f, {1.f, 1.f}, {0.f, 0.f}},     // a resting ball stays
  };
  for (const Case& c : cases) {
    Bush b;
    b.RandomizeDirectSeed = c.seed;
    b.enable_bush_friction = c.friction;
    Vec2 got = b.ThrowVelocity(c.velocity, c.speed, c.random.x, c.random.y);
    SCOPED_TRACE(c.seed);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
  }
}

TEST_F(BushTest, ABallPloughsInAtItsEntrySpeedAndIsThrownATenthLater) {
  // A fully random direction makes the throw visible as a change of velocity. With seed 0 the ball
  // would keep (6, 0) and the wait below would run to its limit.
  bush->RandomizeDirectSeed = 1.f;
  // With the larger trigger circle of the shipped ball, which touches the leaves before the ball does.
  Rigidbody2D* ball = FloatingBall({-2.f, 0.f}, {6.f, 0.f}, true);
  // The ball's centre has moved 6 * 0.15 = 0.9 to about x = -1.1. That is still outside the 0.78
  // circle, so it is the reach of its colliders that gets it tracked.
  Seconds(0.15f);
  EXPECT_EQ(bush->TrackedCount(), 1) << "inside the outer area";
  EXPECT_TRUE(LeavesOn());
  // Stops at the touch, when the ball's centre reaches the middle, or after two seconds; the
  // assertion that follows accepts the first alone.
  for (int frame = 0; frame < 120 && (LeavesOn() && ball->position().x < 0.f); ++frame) Frames(1);
  ASSERT_FALSE(LeavesOn()) << "the leaves give way at the touch";
  EXPECT_NEAR(ball->velocity().x, 6.f, 1e-3f) << "the entry speed, not the bounce";
  EXPECT_NEAR(ball->velocity().y, 0.f, 1e-3f);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Grass"}));
  EXPECT_EQ(LeafBursts(), 1);
  EXPECT_FALSE(BoxHand::otherHandActed);
  float waited = SecondsUntilVelocityChanges(*ball, {6.f, 0.f}, 0.5f);
  EXPECT_NEAR(waited, Bush::kThrowDelay, 1.5f / 60.f) << "thrown off 0.1 s after the touch";
  EXPECT_TRUE(BoxHand::otherHandActed) << "the box hand is held off meanwhile";
  Seconds(0.12f);
  EXPECT_FALSE(BoxHand::otherHandActed) << "and free again 0.1 s later";
  Seconds(1.5f);
  EXPECT_EQ(bush->TrackedCount(), 0);
  EXPECT_TRUE(LeavesOn()) << "back on once the ball is out";
  Seconds(2.f);
  EXPECT_EQ(LeafBursts(), 0) << "a burst is removed after 2 s";
}

TEST_F(BushTest, WithoutRandomnessTheBallKeepsItsWayThroughTheBush) {
  bush->RandomizeDirectSeed = 0.f;
  // One second at 6 carries the ball from -2.5 to about 3.5, whereas a bounce would leave it on
  // the negative side.
  Rigidbody2D* ball = FloatingBall({-2.5f, 0.f}, {6.f, 0.f});
  Seconds(1.f);
  EXPECT_GT(ball->position().x, 1.5f) << "through, not bounced back";
  EXPECT_NEAR(ball->velocity().x, 6.f, 1e-2f);
  EXPECT_NEAR(ball->velocity().y, 0.f, 1e-3f);
}

TEST_F(BushTest, ABallThatHitsWithoutPassingTheAreaKeepsTheHitButIsStillThrown) {
  // With seed 0 the throw repeats the bounce velocity, so the velocity cannot reveal it. The
  // raised box hand flag serves as the sign of the throw instead.
  bare->RandomizeDirectSeed = 0.f;
  Rigidbody2D* ball = FloatingBall({-2.f, 4.f}, {6.f, 0.f});
  for (int frame = 0; frame < 120 && (ball->velocity().x > 0.f && ball->position().x < 0.f); ++frame) Frames(1);
  ASSERT_LT(ball->velocity().x, 0.f) << "bounced off the leaves";
  Vec2 bounce = ball->velocity();
  EXPECT_TRUE(bare->LeafCollider()->enabled()) << "no leaves give way";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{})) << "and no rustle";
  EXPECT_EQ(LeafBursts(), 0);
  float waited = 0.f;
  while (!BoxHand::otherHandActed && waited < 0.5f) {
    Frames(1);
    waited += 1.f / 60.f;
  }
  EXPECT_NEAR(waited, Bush::kThrowDelay, 1.5f / 60.f) << "yet thrown 0.1 s later";
  EXPECT_NEAR(ball->velocity().x, bounce.x, 1e-3f) << "in the direction and at the speed of the bounce";
  EXPECT_NEAR(ball->velocity().y, bounce.y, 1e-3f);
}

TEST_F(BushTest, ASecondBallPassesWhileTheFirstKeepsTheLeavesOpen) {
  bush->RandomizeDirectSeed = 0.f;
  Rigidbody2D* first = FloatingBall({-2.5f, 0.f}, {6.f, 0.f}, true);
  // Starts 1.2 behind the first, which is 0.2 s at this speed: close enough for both to be inside
  // the area together, far enough for the first to leave alone.
  Rigidbody2D* second = FloatingBall({-3.7f, 0.f}, {6.f, 0.f}, true);
  Seconds(0.5f);
  EXPECT_EQ(bush->TrackedCount(), 2);
  EXPECT_FALSE(LeavesOn());
  // When the first ball is at 1.2 the second is near the middle. The three extra frames let the
  // exit register while the second is still inside.
  for (int frame = 0; frame < 120 && first->position().x < 1.2f; ++frame) Frames(1);
  Frames(3);
  EXPECT_EQ(bush->TrackedCount(), 1) << "the first is out";
  EXPECT_FALSE(LeavesOn()) << "the second is still inside";
  Seconds(0.5f);
  EXPECT_EQ(bush->TrackedCount(), 0);
  EXPECT_TRUE(LeavesOn());
  EXPECT_NEAR(second->velocity().x, 6.f, 1e-2f) << "it never touched the leaves";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Grass"})) << "one touch, one rustle";
}

TEST_F(BushTest, ABallGoneBeforeItsThrowLeavesNothingBehind) {
  Rigidbody2D* ball = FloatingBall({-2.5f, 0.f}, {6.f, 0.f});
  for (int frame = 0; frame < 120 && (LeavesOn() && ball->position().x < 0.f); ++frame) Frames(1);
  ASSERT_FALSE(LeavesOn());
  Object::Destroy(&ball->gameObject());
  Frames(1);
  EXPECT_EQ(bush->TrackedCount(), 0);
  EXPECT_TRUE(LeavesOn()) << "its leaving closes the leaves";
  // Three times the throw delay, so a throw still pending for the destroyed ball would have shown
  // itself by now.
  Seconds(0.3f);
  EXPECT_FALSE(BoxHand::otherHandActed) << "no throw, no hold on the box hand";
}

TEST_F(BushTest, ABushGoneWhileItHoldsTheBoxHandReleasesIt) {
  FloatingBall({-2.5f, 0.f}, {6.f, 0.f});
  for (int frame = 0; frame < 120 && !BoxHand::otherHandActed; ++frame) Frames(1);
  ASSERT_TRUE(BoxHand::otherHandActed);
  // The flag is static and outlives the bush, so the bush has to lower it on its way out or box
  // hands would stay held off.
  Object::Destroy(&bush->gameObject());
  Frames(1);
  EXPECT_FALSE(BoxHand::otherHandActed);
}

TEST_F(BushTest, TheHiddenCrystalsShowOnceTheTargetIsReached) {
  GameObject* crystals = ObjectPaths::FindById("crystals");
  ParticleSystem* sparkle = crystals->GetComponent<ParticleSystem>();
  EXPECT_FALSE(crystals->activeSelf());
  // One point short of the target, which is 50 in this table; reaching it exactly is enough.
  PlayerStats::_instance->currScore = 49;
  Seconds(0.2f);
  EXPECT_FALSE(crystals->activeSelf()) << "below the target";
  PlayerStats::_instance->currScore = 50;
  Frames(2);
  EXPECT_TRUE(crystals->activeSelf());
  EXPECT_TRUE(sparkle->isPlaying());
  Seconds(2.1f);
  EXPECT_FALSE(sparkle->isPlaying()) << "the sparkle stops 2 s later";
  EXPECT_TRUE(crystals->activeSelf());
}

}  // namespace
