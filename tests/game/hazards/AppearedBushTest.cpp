/*
 * Breaks the sides of two pumps and checks which bushes grow, when and to what size. A bush starts
 * at scale 0 with its leaves hidden, waits out its delay once its side of the pump is lost, then
 * shows the leaves and grows to the scale it was given in the table. DestroyObject takes true for
 * the left side and false for the right.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/AppearedBush.h"
#include "game/hazards/WaterpumpObject.h"
#include "support/PropTableFixture.h"

namespace {

/// Two shipped pumps, each watched by an appearing bush on its left side and one on its right
/// (delay 2 s; growth 1 per second, 2 for "bLeft"; "aLeft" stands at scale 1.5 with extra parts).
class AppearedBushTest : public PropTableFixture {
 protected:
  void SetUp() override { LoadTable(std::filesystem::path(__FILE__).parent_path() / "appear_table.json"); }
  static AppearedBush* BushOf(const char* id) { return ObjectPaths::FindById(id)->GetComponent<AppearedBush>(); }
  static WaterpumpObject* Pump(const char* id) { return ObjectPaths::FindById(id)->GetComponent<WaterpumpObject>(); }
  // The leaves are the bush's first child, and both their visibility and their collider must be
  // on; a bush that shows but does not block counts as down.
  static bool Up(const char* id) {
    AppearedBush* b = BushOf(id);
    GameObject& leaves = b->transform().GetChild(0)->gameObject();
    return leaves.activeSelf() && leaves.GetComponent<Collider2D>()->enabled();
  }
};

TEST_F(AppearedBushTest, EachBushComesUpWhenItsSideOfThePumpIsLost) {
  struct Case {
    const char* bush;
    bool upAfterA;  // pump A lost its right side
    bool upAfterB;  // pump B lost its left side, then its right
  };
  const Case cases[] = {
      {"aLeft", false, false}, {"aRight", true, true}, {"bLeft", false, true}, {"bRight", false, true}};
  for (const Case& c : cases) {
    EXPECT_FALSE(Up(c.bush)) << c.bush << " is hidden at start";
    EXPECT_FLOAT_EQ(BushOf(c.bush)->transform().localScale.x, 0.f);
  }
  EXPECT_FALSE(ObjectPaths::FindById("aParts")->activeSelf());
  Pump("pumpA")->DestroyObject(false);
  // Covers the 2 s delay and 1 s of growth, with half a second to spare.
  Seconds(3.5f);
  for (const Case& c : cases) EXPECT_EQ(Up(c.bush), c.upAfterA) << c.bush;
  Pump("pumpB")->DestroyObject(true);
  // With both sides gone the pump changes to AllDestroyed, a state that must still wake the left
  // and the right bush.
  Pump("pumpB")->DestroyObject(false);
  ASSERT_EQ(Pump("pumpB")->ObjectState(), WaterpumpObject::CurrentState::AllDestroyed);
  Seconds(3.5f);
  for (const Case& c : cases)
    EXPECT_EQ(Up(c.bush), c.upAfterB) << c.bush << ": a pump lost on both sides counts for either";
  EXPECT_FALSE(ObjectPaths::FindById("aParts")->activeSelf()) << "its bush never came up";
}

TEST_F(AppearedBushTest, ItWaitsItsDelayThenGrowsToItsFullSize) {
  AppearedBush* left = BushOf("bLeft");
  AppearedBush* right = BushOf("bRight");
  Pump("pumpB")->DestroyObject(true);
  Seconds(1.9f);
  EXPECT_FALSE(Up("bLeft")) << "still waiting its 2 s";
  // Now 2.15 s after the loss: 0.15 s of growth at 2 per second gives about 0.3.
  Seconds(0.25f);
  EXPECT_TRUE(Up("bLeft"));
  EXPECT_GT(left->transform().localScale.x, 0.f);
  EXPECT_LT(left->transform().localScale.x, 0.5f) << "growing from nothing";
  // At 2.45 s the scale is about 0.9; at the normal speed it would be 0.45 and fail the check.
  Seconds(0.3f);
  EXPECT_GT(left->transform().localScale.x, 0.5f) << "at twice the speed";
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(left->transform().localScale.x, 1.f) << "and stops at full size";
  // The growth counter may run past 1, so it is only checked to have reached 1, while the scale
  // has to stop there.
  EXPECT_FLOAT_EQ(left->growth >= 1.f ? 1.f : 0.f, 1.f);
  EXPECT_FALSE(Up("bRight"));
  EXPECT_FLOAT_EQ(right->transform().localScale.x, 0.f);
}

TEST_F(AppearedBushTest, ItComesBackToItsOwnScaleAndShowsItsExtraParts) {
  AppearedBush* bush = BushOf("aLeft");
  // The size from the table is remembered here, since the bush's actual scale is 0 until it grows.
  EXPECT_FLOAT_EQ(bush->DefaultScale.x, 1.5f);
  WaterpumpObject* pump = Pump("pumpA");
  pump->DestroyObject(true);
  Seconds(4.f);
  EXPECT_TRUE(Up("aLeft"));
  EXPECT_TRUE(ObjectPaths::FindById("aParts")->activeSelf());
  EXPECT_FLOAT_EQ(bush->transform().localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(bush->transform().localScale.y, 1.5f);
}

}  // namespace
