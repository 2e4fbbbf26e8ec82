/*
 * Sends the catapult's ball through a pair of linked teleports and checks the hatch animation on
 * its own. The entry catches the ball, makes it kinematic and draws it in while opening; once the
 * exit is open the ball is released there with a downward speed, and both hatches close. The tests
 * build an exit before the entry that refers to it, and run a frame before using either.
 */
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/BallFixture.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/mechanisms/OpeningTeleport.h"

namespace {

/// Teleports on the ball table, where a full pull sends the ball straight up from the catapult:
/// an entry in that path at (0, 1) and its exit at (2, 3), both opening in 0.4 s.
class OpeningTeleportTest : public BallFixture {
 protected:
  OpeningTeleport* Teleport(Vec2 at, OpeningTeleport* exit = nullptr, float speed = 2.5f) {
    GameObject* object = GameObject::Create("Teleport");
    object->transform().SetPosition(Vec3(at.x, at.y));
    auto* area = object->AddComponent<CircleCollider2D>();
    area->radius = 0.3f;
    area->isTrigger = true;
    object->AddComponent<SpriteRenderer>();
    // Looks run from open at index 0 to closed at index 3, the order LookFor counts in.
    object->AddComponent<SwitchedSprite>()->SpriteArr = {"open", "half", "ajar", "closed"};
    auto* teleport = object->AddComponent<OpeningTeleport>();
    teleport->TeleportPoint = GameObject::Create("Spout", &object->transform());
    teleport->TeleportToReference = exit;
    // The speed is the share of the opening gained per second, so 2.5 takes 1 / 2.5 = 0.4 s.
    teleport->AnimaSpeed = speed;
    return teleport;
  }
};

TEST(OpeningTeleportLookTest, TheHatchShowsItsLastLookClosedAndItsFirstOpen) {
  struct Case {
    float state;
    int look;
  };
  // The samples agree with (1 - state) * 3 rounded down: 0.25 gives 2.25 and look 2, 0.5 gives 1.5
  // and look 1.
  for (const Case& c : {Case{0.f, 3}, Case{0.25f, 2}, Case{0.5f, 1}, Case{0.9f, 0}, Case{1.f, 0}})
    EXPECT_EQ(OpeningTeleport::LookFor(c.state, 4), c.look) << c.state;
}

TEST_F(OpeningTeleportTest, ABallFallingInComesOutOfTheExitGoingDownTwiceAsFast) {
  OpeningTeleport* exit = Teleport({2.f, 3.f});
  OpeningTeleport* entry = Teleport({0.f, 1.f}, exit);
  Frames(1);
  EXPECT_EQ(entry->GetComponent<SpriteRenderer>()->sprite, "closed");
  Ball* flying = ball();
  Pull({0.f, -6.f});
  Release({0.f, -6.f});
  // Waits at most 120 frames, so a missed catch fails the assertion below and does not hang.
  for (int i = 0; i < 120 && !entry->isAnimating; ++i) Frames(1);
  ASSERT_TRUE(entry->isAnimating) << "the entry caught the ball";
  EXPECT_EQ(entry->BallToOperate.get(), flying);
  EXPECT_TRUE(flying->rb->isKinematic());
  EXPECT_TRUE(flying->BallSleeped);
  float caughtAt = entry->PrevVelMagnitude;
  EXPECT_GT(caughtAt, 1.f);
  Seconds(0.3f);
  EXPECT_LT(Vec2::Distance(flying->rb->position(), {0.f, 1.f}), 0.2f) << "drawn into the entry while it opens";

  // The ball stays kinematic until it is put out, so this flag marks the moment of release.
  for (int i = 0; i < 120 && flying->rb->isKinematic(); ++i) Frames(1);
  EXPECT_FALSE(flying->rb->isKinematic()) << "put out once the exit is open";
  EXPECT_NEAR(exit->AnimaState, 1.f, 1e-6f);
  EXPECT_FALSE(flying->BallSleeped);
  EXPECT_TRUE(flying->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_LT(Vec2::Distance(flying->rb->position(), {2.f, 3.f}), 0.3f);
  EXPECT_NEAR(flying->rb->velocity().x, 0.f, 1e-3f);
  EXPECT_NEAR(flying->rb->velocity().y, -2.f * caughtAt, 0.5f) << "down, twice the speed it went in";

  Seconds(2.f);
  EXPECT_EQ(exit->AnimaState, 0.f);
  EXPECT_EQ(entry->AnimaState, 0.f) << "both closed again";
}

TEST_F(OpeningTeleportTest, AddBallImpulseSetsTheExitSpeedFromTheEntrySpeed) {
  OpeningTeleport* exit = Teleport({2.f, 3.f});
  OpeningTeleport* entry = Teleport({0.f, 1.f}, exit);
  Frames(1);
  // AddBallImpulse is called without an animation, so the ball and its entry speed are filled in
  // by hand: 6 doubled and pointed down gives (0, -12).
  entry->BallToOperate = ball();
  entry->PrevVelMagnitude = 6.f;
  entry->AddBallImpulse();
  EXPECT_EQ(ball()->rb->velocity(), Vec2(0.f, -12.f));
}

TEST_F(OpeningTeleportTest, AtTheDefaultSpeedAHatchTakesTenSecondsEachWay) {
  OpeningTeleport* lone = Teleport({2.f, 20.f}, nullptr, 0.1f);
  Frames(1);
  lone->StartOpenAndClose();
  Seconds(5.f);
  EXPECT_NEAR(lone->AnimaState, 0.5f, 0.01f);
  // Opening and closing both pass through 0.5, yet this is true here and false on the way back, so
  // it tells the phase and not the position.
  EXPECT_TRUE(lone->isOpenedState());
  Seconds(5.1f);
  EXPECT_EQ(lone->AnimaState, 1.f);
  // About 15.6 s after the start the hatch is half closed, which puts the start of closing near
  // 10.6 s, some half a second after it was fully open.
  Seconds(0.5f + 5.f);
  EXPECT_FALSE(lone->isOpenedState());
  EXPECT_NEAR(lone->AnimaState, 0.5f, 0.03f);
  Seconds(5.2f);
  EXPECT_EQ(lone->AnimaState, 0.f);
  EXPECT_FALSE(lone->isAnimating);
}

TEST_F(OpeningTeleportTest, ATeleportWithoutAnExitNeverCatches) {
  OpeningTeleport* lone = Teleport({0.f, 1.f});
  Frames(1);
  // The same pull that gets the ball caught in the test with an exit, so here the missing exit is
  // what makes the difference.
  Pull({0.f, -6.f});
  Release({0.f, -6.f});
  Seconds(1.5f);
  EXPECT_FALSE(lone->BallToOperate);
  EXPECT_EQ(lone->AnimaState, 0.f);
}

}  // namespace
