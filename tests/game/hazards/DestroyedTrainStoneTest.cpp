/*
 * Runs bodies with different tags into a train stone and checks which of them makes it vanish and
 * leave a puff. The contact is handed straight to the stone's handler rather than simulated, so
 * only the tag decides the outcome. Time is then advanced in two steps, to see the stone outlive
 * the hit for a moment first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hazards/DestroyedTrainStone.h"
#include "game/hazards/SwitchedParticle.h"
#include "support/PropTableFixture.h"

namespace {

/// The game's train stone prefab on the boxes' table of the tests.
class DestroyedTrainStoneTest : public PropTableFixture {
 protected:
  void SetUp() override { LoadTable(std::filesystem::path(__FILE__).parent_path() / "box_table.json"); }
  static int Puffs() { return static_cast<int>(Object::FindObjectsOfType<SwitchedParticle>().size()); }
  /// A body tagged tag running into the stone.
  void RunInto(const char* tag) {
    GameObject* stone = ObjectPaths::FindById("stone");
    GameObject* other = GameObject::Create("Runner");
    other->SetTag(tag);
    other->transform().SetPosition(Vec2(40.f, 40.f));
    other->AddComponent<Rigidbody2D>()->gravityScale = 0.f;
    auto* collider = other->AddComponent<BoxCollider2D>();
    Frames(1);
    Collision2D hit(collider, stone->GetComponent<BoxCollider2D>());
    stone->GetComponent<DestroyedTrainStone>()->OnCollisionEnter2D(hit);
  }
};

TEST_F(DestroyedTrainStoneTest, OnlyTheFriendlyTrainBreaksItAfterATenthOfASecond) {
  struct Case {
    const char* tag;
    bool breaks;
  };
  const Case cases[] = {{"FriendTrain", true}, {"PlayerBall", false}, {"Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // The fixture has already loaded a table, and a breaking case leaves it without a stone, so
    // each case starts from a fresh one.
    TearDown();
    SetUp();
    RunInto(c.tag);
    RunInto(c.tag);  // the train's next collider: still one breakage
    Frames(3);
    EXPECT_TRUE(ObjectPaths::FindById("stone")) << "not at once";
    // Three frames are 0.05 s, so this brings the total to about 0.15 s, just past the tenth of a
    // second.
    Seconds(0.1f);
    EXPECT_EQ(ObjectPaths::FindById("stone") == nullptr, c.breaks);
    EXPECT_EQ(Puffs(), c.breaks ? 1 : 0);
  }
}

}  // namespace
