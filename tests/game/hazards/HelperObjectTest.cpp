/*
 * Drives helper objects through taps, swipes and direct calls, and checks where they go, how fast,
 * and when they return. A helper works out its direction and distance as it starts; a press or a
 * kick then raises Started_move, and currentMovePosition grows until the path is done. The table
 * tests look objects up by id and step frames, because moving, stopping, steam and the return home
 * are spread over time. The swipe formula is checked alone, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/hazards/HelperObject.h"
#include "game/hazards/HiddingHelperLines.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/mechanisms/MoverFixture.h"
#include "game/mechanisms/Wagon.h"

namespace {

/// The game's train, crate, lever, sliding gate and guide line on a table of their own: the train
/// at (-2, 0) bound for (1.5, 3) with the crate in its way at the origin, the lever at (-2, -4.3)
/// starting the gate at (-1, -3) that slides to (1, -3).
class HelperObjectTest : public MoverFixture {
 protected:
  void SetUp() override { Load("../hazards/helper_table.json"); }
  /// Frames until the helper stops moving (at most the given seconds).
  void UntilStopped(HelperObject* helper, float seconds) {
    // Steps at 60 frames a second, so 6 s means at most 360 frames. It gives no sign of running
    // out of time, so callers check the position or Started_move afterwards.
    for (int i = 0; i < static_cast<int>(seconds * 60.f) && helper->Started_move; ++i) Frames(1);
  }
};

TEST(HelperObjectSwipeTest, AQuickerLongerSwipeGivesAHigherSpeedMultiplier) {
  struct Case {
    float distance, seconds, multiplier;
  };
  // The values fit 1 + (distance / seconds) / 20, held at 5: 4 / 0.1 = 40 gives 3, while 4 / 0.02
  // = 200 would give 11 and is cut to 5. A swipe of no length and no time has to give the neutral
  // 1 instead of dividing by zero.
  for (const Case& c : {Case{4.f, 0.1f, 3.f}, Case{4.f, 0.02f, 5.f}, Case{0.2f, 2.f, 1.005f}, Case{0.f, 0.f, 1.f}})
    EXPECT_NEAR(HelperObject::SwipeSpeed(c.distance, c.seconds), c.multiplier, 1e-5f) << c.distance << " " << c.seconds;
}

// Only a wagon keeps the dominant axis of its destination; every other helper moves horizontally.
TEST_F(HelperObjectTest, ThePathFollowsTheDestinationByTheKindOfHelper) {
  struct Case {
    bool wagon;
    Vec2 to;
    Vec3 direction;
  };
  // The direction keeps its share of the unit vector, so the path ends at the destination's x (or y).
  const float third = 1.f / std::sqrt(10.f);
  // A tie between the axes, as in (2, 2), leaves a wagon without any direction. For (-4, 3) the
  // length is 5, so a plain helper gets -4 / 5 = -0.8 and drops the vertical part.
  const Case cases[] = {{true, {3.f, 1.f}, {3.f * third, 0.f, 0.f}},
                        {true, {1.f, -3.f}, {0.f, -3.f * third, 0.f}},
                        {true, {2.f, 2.f}, {0.f, 0.f, 0.f}},
                        {false, {1.f, -3.f}, {third, 0.f, 0.f}},
                        {false, {-4.f, 3.f}, {-0.8f, 0.f, 0.f}}};
  for (const Case& c : cases) {
    GameObject* destination = GameObject::Create("Destination");
    destination->transform().SetPosition(c.to);
    GameObject* object = GameObject::Create("Helper");
    HelperObject* helper =
        c.wagon ? static_cast<HelperObject*>(object->AddComponent<Wagon>()) : object->AddComponent<HelperObject>();
    // Set before the first frame, since the path is expected to be ready right after it.
    helper->AssignedDestinationPoint = destination;
    Frames(1);
    // This is the full straight distance, not the distance along the kept axis. For (3, 1) it is
    // sqrt(10), and sqrt(10) times the direction 3 / sqrt(10) ends at x = 3.
    EXPECT_NEAR(helper->selectedMovePosition, c.to.magnitude(), 1e-5f);
    EXPECT_NEAR(helper->DirMove.x, c.direction.x, 1e-5f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(helper->DirMove.y, c.direction.y, 1e-5f) << c.to.x << "," << c.to.y;
  }
}

TEST_F(HelperObjectTest, ATappedTrainDrivesToItsDestinationPushingTheCrateAndComesBack) {
  HelperObject* train = Find<HelperObject>("train");
  GameObject* crate = Object("crate");
  ParticleSystem* steam = train->Child1->GetComponent<ParticleSystem>();
  EXPECT_FALSE(steam->isPlaying());
  Tap({-2.f, 0.f});
  EXPECT_TRUE(train->Started_move);
  EXPECT_NEAR(train->AddiveMoveSpeed, 1.f, 1e-5f) << "a tap in place is no swipe";
  EXPECT_TRUE(steam->isPlaying());
  EXPECT_FALSE(train->ClickCollider->enabled()) << "a moving train takes no presses";

  UntilStopped(train, 6.f);
  EXPECT_FALSE(train->Started_move);
  EXPECT_NEAR(train->transform().position().x, 1.5f, 1e-4f) << "the destination's horizontal place";
  EXPECT_NEAR(train->transform().position().y, 0.f, 1e-4f);
  EXPECT_GT(crate->transform().position().x, 1.8f) << "pushed ahead of the train";
  EXPECT_NEAR(crate->transform().position().y, 0.f, 0.05f);
  // The collider comes back on shortly after the stop, not necessarily in the same frame.
  Frames(2);
  EXPECT_TRUE(train->ClickCollider->enabled());

  // About 1.2 s after the stop the steam must be off, and the second wait brings the total to
  // about 2.2 s, just past the return home.
  Seconds(1.2f);
  EXPECT_FALSE(steam->isPlaying()) << "the steam stops a second after the move";
  Seconds(1.f);
  EXPECT_EQ(train->transform().position(), Vec3(-2.f, 0.f, 0.f)) << "back home two seconds after the move";
  EXPECT_EQ(train->currentMovePosition, 0.f);
}

TEST_F(HelperObjectTest, ASwipeOnTheTrainDrivesItFaster) {
  HelperObject* train = Find<HelperObject>("train");
  Swipe({-2.f, 0.f}, {0.f, 0.f}, 3);
  EXPECT_GT(train->AddiveMoveSpeed, 2.f);
  float before = train->currentMovePosition;
  Seconds(0.5f);
  // The bound is 0.9 units in half a second, computed with a multiplier of 2, which the check
  // above has shown to be exceeded.
  EXPECT_GT(train->currentMovePosition - before, 0.5f * 0.75f * 1.2f * 2.f);
}

TEST_F(HelperObjectTest, TheLeverStartsItsGateOnceAndOnlyWhileTheGameIsActive) {
  HelperObject* lever = Find<HelperObject>("lever");
  HelperObject* gate = Find<HelperObject>("slider");
  SwitchedSprite* looks = lever->SwSprite.get();
  EXPECT_TRUE(lever->isTrigger);

  // The same tap is tried with the flag off and then on, so the flag alone makes the difference.
  // It must be set back before the presses below.
  GameMenu::instance()->gameActive = false;
  Tap({-2.f, -4.3f});
  EXPECT_FALSE(gate->Started_move) << "not while the game is stopped";
  GameMenu::instance()->gameActive = true;

  Pointer("down", {-2.f, -4.3f});
  EXPECT_EQ(looks->prevSelectSprite, 1) << "pressed";
  Pointer("up", {-2.f, -4.3f});
  EXPECT_EQ(looks->prevSelectSprite, 0) << "released";
  EXPECT_TRUE(gate->Started_move);
  Seconds(0.5f);
  float travelled = gate->currentMovePosition;
  // A restart would put currentMovePosition back near zero, below the value just noted.
  Tap({-2.f, -4.3f});
  EXPECT_GT(gate->currentMovePosition, travelled) << "a second press does not restart the move";
  UntilStopped(gate, 3.f);
  EXPECT_NEAR(gate->transform().position().x, 1.f, 1e-3f);
  Seconds(2.1f);
  EXPECT_NEAR(gate->transform().position().x, -1.f, 1e-4f);
}

TEST_F(HelperObjectTest, APausedMoveStopsWhereItIsAndGoesOnWhenPlayed) {
  HelperObject* gate = Find<HelperObject>("slider");
  // Starts the gate directly, without the lever, so that only pausing and playing are under test.
  gate->KickActivateThis();
  Seconds(0.5f);
  gate->mover_pause();
  Frames(2);
  EXPECT_FALSE(gate->Started_move);
  float stoppedAt = gate->transform().position().x;
  Seconds(0.5f);
  EXPECT_EQ(gate->transform().position().x, stoppedAt) << "no return home while paused";
  gate->mover_play();
  // The wait ends at once when Started_move is false, so this also relies on mover_play raising it
  // immediately.
  UntilStopped(gate, 3.f);
  EXPECT_NEAR(gate->transform().position().x, 1.f, 1e-3f) << "the rest of the path";
}

TEST_F(HelperObjectTest, TheGuideLineFadesOutInAboutASecondAndGoes) {
  GameObject* guide = Object("guide");
  // The pointer is good only while the guide exists; after the second wait below the guide is gone
  // and the line must not be read.
  auto* line = guide->GetComponent<LineRenderer>();
  Seconds(0.5f);
  EXPECT_NEAR(line->startColor.a, 0.5f, 0.05f);
  EXPECT_EQ(line->startColor.a, line->endColor.a);
  Seconds(0.6f);
  EXPECT_EQ(Object("guide"), nullptr);
}

}  // namespace
