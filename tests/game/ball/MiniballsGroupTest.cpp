/*
 * Wears down a breakable box with scripted hits and checks its picture, its hit count and the
 * delayed break. The fixture builds the box, its hidden pile and the smoke objects, then calls the
 * collision handler directly, so a hit takes no simulated time. Frames are run afterwards to let
 * the break happen: the box is destroyed, the pile appears and the puffs are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/MiniballsGroup.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/level/PlayerStats.h"
#include "support/EngineFixture.h"

namespace {

/// A box of eight hits in a level whose launches reach 10 units a second: a hit at 5 or more is hard.
class MiniballsGroupTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject::Create("Stats")->AddComponent<PlayerStats>()->MaxStartedSpeed = 10.f;
    GameObject* smoke = GameObject::Create("Smoke");
    smoke->SetActive(false);
    smoke->AddComponent<SpriteRenderer>();
    smoke->AddComponent<SwitchedSprite>()->SpriteArr = {"smoke"};
    smoke->AddComponent<SwitchedParticle>();
    GameObject::Create("SmokeHolder")->AddComponent<SwitchedParticle>()->SmokeSlot = smoke;
    pile = GameObject::Create("Pile");
    // Starts hidden, so finding it active later proves that the break showed it.
    pile->SetActive(false);
    box = GameObject::Create("Box");
    box->AddComponent<SpriteRenderer>();
    picture = box->AddComponent<SwitchedSprite>();
    picture->SpriteArr = {"intact", "damaged", "broken"};
    boxCollider = box->AddComponent<BoxCollider2D>();
    group = box->AddComponent<MiniballsGroup>();
    group->SwBox = picture;
    group->SmokeRectCollider = boxCollider;
    group->CreatedPyramid = pile;
    hitter = GameObject::Create("Hitter");
    hitter->transform().SetPosition({5.f, 5.f});
    hitter->AddComponent<Rigidbody2D>()->gravityScale = 0.f;
    hitterCollider = hitter->AddComponent<CircleCollider2D>();
    Frames(3);  // a physics step has joined the hitter's collider to its body
  }
  // Sets the velocity before building the collision, so the handler meets a body already moving at
  // this speed. No physics step runs here, which lets several hits land within one frame.
  void Hit(float speed) {
    hitter->GetComponent<Rigidbody2D>()->SetVelocity({speed, 0.f});
    Collision2D collision(hitterCollider, boxCollider);
    group->OnCollisionEnter2D(collision);
  }

  // Turns false once the box is destroyed. The raw pointers to its components below do not, so
  // read them only before the break.
  Ref<GameObject> box;
  Ref<GameObject> pile;
  GameObject* hitter = nullptr;
  Collider2D* hitterCollider = nullptr;
  BoxCollider2D* boxCollider = nullptr;
  SwitchedSprite* picture = nullptr;
  MiniballsGroup* group = nullptr;
};

TEST_F(MiniballsGroupTest, HitsWearTheBoxDownUntilItBreaks) {
  struct Case {
    const char* what;
    std::vector<float> speeds;
    std::vector<int> pictures;  // after each hit
  };
  // A hard hit costs two and a soft one costs one; the damaged picture starts at half. Third case:
  // 8 falls to 6, 5, 3, 2, 0, giving pictures 0, 0, 1, 1, 2.
  const std::vector<Case> cases{
      {"four hard hits", {5.f, 9.f, 5.f, 12.f}, {0, 1, 1, 2}},
      {"eight soft hits", {1, 2, 1, 4.9f, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 1, 2}},
      {"three hard and two soft", {6, 1, 6, 1, 6}, {0, 0, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the scene so that each case starts with an unworn box; the fixture's own first
    // SetUp and last TearDown complete the pairs.
    TearDown();
    SetUp();
    for (std::size_t i = 0; i < c.speeds.size(); ++i) {
      EXPECT_TRUE(box) << "hit " << i;
      Hit(c.speeds[i]);
      EXPECT_EQ(picture->prevSelectSprite, c.pictures[i]) << "hit " << i;
    }
    EXPECT_EQ(group->currentkickCount, 0);
    EXPECT_TRUE(box) << "the break waits a tenth of a second";
    Frames(8);
    EXPECT_FALSE(box);
    EXPECT_TRUE(pile->activeSelf()) << "the pile shows";
    EXPECT_EQ(Object::FindObjectsOfType<SwitchedParticle>().size(), 9u) << "nine puffs";
  }
}

TEST_F(MiniballsGroupTest, HitsInTheLastTenthOfASecondBreakTheBoxOnce) {
  // Four hard hits use up all eight, so the two that follow arrive while the break is already
  // pending. A second break would raise the puff count above nine.
  for (int i = 0; i < 4; ++i) Hit(10.f);
  Hit(10.f);
  Hit(1.f);
  Frames(8);
  EXPECT_FALSE(box);
  EXPECT_EQ(Object::FindObjectsOfType<SwitchedParticle>().size(), 9u);
}

TEST(MiniballsGroupDamage, ABoxThatNeedsNoHitsShowsBroken) {
  // With a total of zero there is no share to work out, yet the answer must still be broken.
  EXPECT_EQ(MiniballsGroup::DamageState(0, 0), 2);
  EXPECT_EQ(MiniballsGroup::DamageState(-3, 8), 2);
  EXPECT_EQ(MiniballsGroup::DamageState(8, 8), 0);
}

}  // namespace
