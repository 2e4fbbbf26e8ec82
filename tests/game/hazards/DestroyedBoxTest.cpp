/*
 * Checks how pyramid boxes take hits, break when they fall to their group's lowest row, and show
 * their tilt through a separate picture. Hits are mostly handed straight to the collision handler
 * with a chosen speed, tag and layer; one test lets a ball really strike. The row heights, the
 * recorded tilt pictures and the magnet's hold flag are static and shared by all boxes, so several
 * tests set them by hand or check that a new level resets them. Boxes finish their start a little
 * after loading, hence the short waits before layers and rows are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/AnimatedVisualBox.h"
#include "game/hazards/DestroyedBox.h"
#include "game/hazards/SideBehaviour.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/AutoMagnetObj.h"
#include "support/PropTableFixture.h"

namespace {

/// The game's pyramid box prefab on a table of the tests: two boxes on the ground with one on top
/// (group 0), a loose weightless box far above (group 3) and a tilting one beside it, in a level
/// whose best launch so far was 8 units per second.
class DestroyedBoxTest : public PropTableFixture {
 protected:
  void SetUp() override {
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "box_table.json");
    // The speed that decides between one hit and instant breakage: 8 breaks a fresh box, 7.9 takes
    // a single hit off it.
    PlayerStats::_instance->MaxStartedSpeed = 8.f;
  }
  // Gives null once the object is gone, which is how the tests recognise a broken box. Pointers
  // fetched earlier must not be used after that.
  static DestroyedBox* Box(const char* id) {
    GameObject* object = ObjectPaths::FindById(id);
    return object ? object->GetComponent<DestroyedBox>() : nullptr;
  }
  /// A body that hits box at a speed: the player's ball, or another prop on some layer.
  void HitBy(DestroyedBox& box, float speed, bool ball, int layer = 0) {
    GameObject* other = GameObject::Create(ball ? "Ball" : "Crate");
    if (ball) other->SetTag("PlayerBall");
    other->layer = layer;
    other->transform().SetPosition(Vec2(50.f, 50.f));
    auto* body = other->AddComponent<Rigidbody2D>();
    body->gravityScale = 0.f;
    auto* collider = other->AddComponent<CircleCollider2D>();
    Frames(1);  // into the physics world, far from everything
    body->SetVelocity(Vec2(speed, 0.f));
    Collision2D hit(collider, box.GetComponent<BoxCollider2D>());
    box.OnCollisionEnter2D(hit);
    Object::Destroy(other);
  }
  static int Score() { return PlayerStats::_instance->currScore; }
  static int Puffs() {
    int n = 0;
    for (SwitchedParticle* puff : Object::FindObjectsOfType<SwitchedParticle>()) n += puff->isHolder() ? 0 : 1;
    return n;
  }
};

TEST_F(DestroyedBoxTest, TheBallsHitHoldsTheAutomaticMagnetOffAndItsPullPassesTheBoxes) {
  DestroyedBox* box = Box("loose");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(AutoMagnetObj::PtrMagnet.get(), nullptr);
  Frames(2);  // the boxes turn away from the magnets a frame after their start
  EXPECT_TRUE(
      Physics2D::GetIgnoreCollision(box->GetComponent<BoxCollider2D>(), AutoMagnetObj::PtrMagnet->GetAreaCicre()));
  // The prop goes first because the flag is static and stays raised after the ball's hit.
  HitBy(*box, 2.f, false);
  EXPECT_FALSE(AutoMagnetObj::disableAppear) << "a prop's hit";
  HitBy(*box, 2.f, true);
  EXPECT_TRUE(AutoMagnetObj::disableAppear) << "the ball's hit";
}

TEST_F(DestroyedBoxTest, HitsCountDownShowDamageAndScoreOnlyForTheBall) {
  struct Hit {
    float speed;
    bool ball;
    int layer;
  };
  struct Case {
    const char* what;
    std::vector<Hit> hits;
    int leftAfter;
    int pictureAfter;
    bool breaks;
    int points;
  };
  // The loose box needs three hits. Slow ball hits take it from 3 to 2, 1 and 0 at 5 points each,
  // 15 in all. A hit at 8 or more empties the count at once but still earns a single 5. A prop
  // below that speed costs nothing, and above it breaks the box without points. Hits from the
  // pyramid layer are ignored at any speed, even from the ball.
  const Case cases[] = {
      {"one slow hit", {{2.f, true, 0}}, 2, 0, false, 5},
      {"two slow hits", {{2.f, true, 0}, {3.f, true, 0}}, 1, 1, false, 10},
      {"three slow hits", {{2.f, true, 0}, {3.f, true, 0}, {1.f, true, 0}}, 0, 2, true, 15},
      {"one hit as fast as the best launch", {{8.f, true, 0}}, 0, 2, true, 5},
      {"a hit just slower than the best launch", {{7.9f, true, 0}}, 2, 0, false, 5},
      {"a slow prop", {{2.f, false, 0}}, 3, 0, false, 0},
      {"a fast prop", {{9.f, false, 0}}, 0, 2, true, 0},
      {"a box on the same layer", {{20.f, true, DestroyedBox::kPyramidLayer}}, 3, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloads the table for each case so that hits, score and puffs start afresh. Tearing down
    // first keeps these calls paired with the framework's own set-up and teardown.
    TearDown();
    SetUp();
    DestroyedBox* box = Box("loose");
    ASSERT_TRUE(box);
    Seconds(0.2f);  // the delayed start put the loose box on the pyramid layer
    ASSERT_EQ(box->gameObject().layer, DestroyedBox::kPyramidLayer);
    for (const Hit& hit : c.hits) HitBy(*box, hit.speed, hit.ball, hit.layer);
    // Read before more frames run, since a broken box is gone 0.1 s later. For the same reason a
    // breaking hit has to be the last in its list: another one would run a frame first.
    EXPECT_EQ(box->currentkickCount, c.leftAfter);
    EXPECT_EQ(box->prevSelectSprite, c.pictureAfter);
    EXPECT_EQ(Score(), c.points);
    Seconds(0.1f);
    EXPECT_EQ(Box("loose") == nullptr, c.breaks);
    EXPECT_EQ(Puffs(), c.breaks ? 1 : 0) << "every breakage leaves one puff";
  }
}

TEST_F(DestroyedBoxTest, DamagePicturesFollowTheHitsDone) {
  struct Case {
    int needed, left, picture;
  };
  // The rows agree with twice the hits done divided by the hits needed, rounded down. With 5
  // needed and 2 left, 3 are done, and 6 / 5 gives picture 1.
  const Case cases[] = {{3, 2, 0}, {3, 1, 1}, {3, 0, 2}, {1, 0, 2}, {5, 4, 0}, {5, 2, 1}, {2, 1, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(DestroyedBox::DamagePicture(c.needed, c.left), c.picture) << c.needed << " needed, " << c.left << " left";
}

TEST_F(DestroyedBoxTest, BeforeTheFirstLaunchARestingNeighbourBreaksNothing) {
  // With no launch yet the best speed is 0, and every contact, even one at speed 0, would pass as
  // fast enough to break the box. Zero therefore has to mean that there is no such limit.
  PlayerStats::_instance->MaxStartedSpeed = 0.f;
  DestroyedBox* box = Box("loose");
  Seconds(0.2f);  // on the pyramid layer, as boxes resting on the grounded row are
  HitBy(*box, 0.f, false);
  HitBy(*box, 0.5f, true);
  EXPECT_EQ(box->currentkickCount, 2) << "only the ball's own hit counts";
  Seconds(0.2f);
  EXPECT_TRUE(Box("loose"));
}

TEST_F(DestroyedBoxTest, ABoxFallenToTheBottomRowBreaksButTheGroundedRowNever) {
  Seconds(0.2f);
  DestroyedBox* left = Box("left");
  DestroyedBox* top = Box("top");
  ASSERT_TRUE(left && top && Box("right"));
  EXPECT_TRUE(left->ThisGrounded);
  EXPECT_TRUE(left->disableGroundDestroy);
  EXPECT_FALSE(top->ThisGrounded);
  EXPECT_EQ(top->gameObject().layer, DestroyedBox::kPyramidLayer);
  // Each group keeps the height of its own lowest row: 0.3 for the pyramid, 20 for the loose box.
  // Group 1 has no boxes here and stays at the no-bound mark.
  EXPECT_NEAR(DestroyedBox::MinBoundY[0], 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(DestroyedBox::MinBoundY[3], 20.f);
  EXPECT_FLOAT_EQ(DestroyedBox::MinBoundY[1], DestroyedBox::kNoBound);
  Seconds(1.f);
  EXPECT_TRUE(Box("top")) << "standing on its row it stays";

  // Breaking both supports by hand drops the top box. The flag that spares grounded boxes does not
  // stop a direct call to destroyObj.
  left->destroyObj();
  Box("right")->destroyObj();
  Seconds(1.5f);
  EXPECT_FALSE(Box("top")) << "it fell to the bottom row and broke";
  EXPECT_FALSE(Box("left"));
  EXPECT_TRUE(Box("loose")) << "a box of another group is measured against its own row";
}

TEST_F(DestroyedBoxTest, ANewLevelMeasuresItsGroupsAfresh) {
  // The bounds are static and survive a load. As the lowest value wins, a leftover -100 would hide
  // the real row at 20 unless loading resets it.
  DestroyedBox::MinBoundY[3] = -100.f;  // as a lower group of the level before would leave it
  std::vector<std::string> errors;
  ASSERT_TRUE(engine->LoadNow(std::filesystem::path(__FILE__).parent_path() / "box_table.json", LoadSceneMode::Single,
                              &errors));
  Frames(1);
  EXPECT_FLOAT_EQ(DestroyedBox::MinBoundY[3], 20.f);
}

TEST_F(DestroyedBoxTest, ARealThrowCountsOneHit) {
  Seconds(0.2f);
  FloatingBall({0.f, 18.f}, {0.f, 3.f});
  Seconds(1.f);
  EXPECT_EQ(Box("loose")->currentkickCount, 2);
  EXPECT_EQ(Score(), 5);
}

TEST_F(DestroyedBoxTest, TiltPicksThePlaceInTheListOfItsSide) {
  struct Case {
    float turn, divisor, position;
    bool left;
  };
  // The turn from the starting angle is scaled by 1.05, and its distance to the nearest quarter
  // turn is divided by the divisor. Short of the quarter turn picks the right side, past it the
  // left. A turn of 45 gives 47.25, which is 42.75 short; 42.75 / 42.74 is cut to 1, as the
  // tolerance would not let the excess through.
  const Case cases[] = {
      {0.f, 42.74f, 0.f, false},
      {45.f, 42.74f, 1.f, false},  // r = 47.25 lies 42.75 short of the quarter turn
      {45.f, 89.74f, 42.75f / 89.74f, false},
      {-45.f, 42.74f, 1.f, true},
      {20.f, 42.74f, 21.f / 42.74f, true},
      {-20.f, 89.74f, 21.f / 89.74f, false},
      {90.f, 42.74f, 4.5f / 42.74f, true},  // 94.5 lies 4.5 past the quarter turn
      {80.f, 42.74f, 6.f / 42.74f, false},  // 84 lies 6 short of it
  };
  for (const Case& c : cases) {
    bool left = false;
    EXPECT_NEAR(SideBehaviour::TiltPosition(10.f + c.turn, 10.f, c.divisor, left), c.position, 1e-4f) << c.turn;
    EXPECT_EQ(left, c.left) << c.turn;
  }
  SideBehaviour::RightSprites = {"r0", "r1", "r2"};
  SideBehaviour::LeftSprites = {"l0", "l1", "l2", "l3"};
  // The pictures fit the position times the last index, rounded down. With three right pictures 1
  // * 2 gives r2, while 42.75 / 89.74 = 0.476 gives 0.95 and so r0. On the left, with four, 0.476
  // * 3 = 1.43 gives l1.
  EXPECT_EQ(SideBehaviour::TiltSprite(45.f, 0.f, 42.74f), "r2") << "a box shows the last picture";
  EXPECT_EQ(SideBehaviour::TiltSprite(45.f, 0.f, 89.74f), "r0") << "a visual box the one at 42.75 / 89.74";
  EXPECT_EQ(SideBehaviour::TiltSprite(-45.f, 0.f, 89.74f), "l1");
  EXPECT_EQ(SideBehaviour::TiltSprite(30.f, 0.f, 42.74f), "l2");
  SideBehaviour::LeftSprites.clear();
  // A turn of -30 falls on the right side, whose list is still full. The empty answer shows that
  // both lists must be recorded before any picture is chosen.
  EXPECT_EQ(SideBehaviour::TiltSprite(-30.f, 0.f, 42.74f), "") << "nothing until the left side is recorded";
}

TEST_F(DestroyedBoxTest, TheFarCopiesRecordOnePassAndTheCopiesFollowTheirBoxes) {
  Seconds(3.f);  // both far copies played the right and left states many times
  // The far copies loop through their states, so a list holding each name once shows that later
  // passes add nothing.
  EXPECT_EQ(SideBehaviour::RightSprites, (std::vector<std::string>{"r0", "r1", "r2"}));
  EXPECT_EQ(SideBehaviour::LeftSprites, (std::vector<std::string>{"l0", "l1", "l2", "l3"}));

  DestroyedBox* box = Box("tilted");
  auto* visual = ObjectPaths::FindById("visual")->GetComponent<AnimatedVisualBox>();
  ASSERT_TRUE(box->AnimatedBoxInstatiated && visual->AnimatedBoxInstatiated);
  EXPECT_FALSE(box->GetComponent<SpriteRenderer>()->enabled()) << "the copy is shown instead";
  box->rb->SetRotation(-45.f);
  visual->rb->SetRotation(-45.f);
  box->rb->SetPosition(Vec2(11.f, 20.f));
  Frames(2);
  // The same angle gives different pictures because the divisors differ: the box reaches the last
  // left picture, the visual box stops at index 1.
  EXPECT_EQ(box->AnimatedBoxInstatiated->GetComponent<SpriteRenderer>()->sprite, "l3");
  EXPECT_EQ(visual->AnimatedBoxInstatiated->GetComponent<SpriteRenderer>()->sprite, "l1");
  EXPECT_NEAR(box->AnimatedBoxInstatiated->transform().position().x, 11.f, 1e-3f);
  EXPECT_FLOAT_EQ(box->AnimatedBoxInstatiated->transform().rotation(), 0.f) << "the picture itself never turns";

  // Taken before the box is destroyed, because the box's own field cannot be read afterwards. The
  // reference turns false when its object is gone.
  Ref<GameObject> picture = box->AnimatedBoxInstatiated;
  box->destroyObj();
  Frames(1);
  EXPECT_FALSE(ObjectPaths::FindById("tilted"));
  EXPECT_FALSE(picture) << "its picture goes with it";
}

}  // namespace
