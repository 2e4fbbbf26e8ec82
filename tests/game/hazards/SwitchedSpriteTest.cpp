/*
 * Checks a switcher that shows one picture out of a list on its object's renderer. At the start it
 * extends its own list with the pictures of other renderers and shows the default one. Afterwards
 * a picture is chosen by index, or by a position from 0 to 1 that is turned into an index. An
 * index outside the list is logged and leaves the shown picture alone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/SwitchedSprite.h"
#include "support/EngineFixture.h"

namespace {

TEST(SwitchedSpriteIndexTest, PositionGivesTruncatedIndexOfTheLastPictureOnlyAtOne) {
  struct Case {
    float t;
    int count;
    int index;
  };
  // The index is (count - 1) * t, cut to a whole number and kept within the list. With four
  // pictures 0.33 gives 0.99, so 0, and 0.34 gives 1.02, so 1; 0.99 gives 2.97 and still 2.
  // Positions below 0 or above 1 end at the first or last picture.
  const Case cases[] = {
      {-0.5f, 4, 0}, {0.f, 4, 0}, {0.33f, 4, 0}, {0.34f, 4, 1}, {0.5f, 4, 1}, {0.99f, 4, 2},
      {1.f, 4, 3},   {2.f, 4, 3}, {0.7f, 1, 0},  {1.f, 1, 0},   {1.f, 2, 1},  {0.999f, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SwitchedSprite::IndexForPosition(c.t, c.count), c.index) << "t " << c.t << ", count " << c.count;
}

class SwitchedSpriteTest : public EngineFixture {
 protected:
  /// A switcher with pictures "a", "b" of its own and the pictures of two source objects, one
  /// slot left empty between them.
  SwitchedSprite* Make(int numDefSprite) {
    SpriteRenderer* c = Source("c");
    SpriteRenderer* d = Source("d");
    GameObject* g = GameObject::Create("Switcher");
    renderer = g->AddComponent<SpriteRenderer>();
    renderer->sprite = "start";
    auto* s = g->AddComponent<SwitchedSprite>();
    s->SpriteArr = {"a", "b"};
    // The empty slot is skipped and takes no index, so "d" ends up at 3, right behind "c".
    s->SwitchedObj = {c, nullptr, d};
    s->NumDefSprite = numDefSprite;
    return s;
  }
  static SpriteRenderer* Source(const char* sprite) {
    auto* picture = GameObject::Create(std::string("Source_") + sprite)->AddComponent<SpriteRenderer>();
    picture->sprite = sprite;
    return picture;
  }
  SpriteRenderer* renderer = nullptr;
};

TEST_F(SwitchedSpriteTest, StartAppendsTheSourcePicturesAndShowsTheDefault) {
  SwitchedSprite* s = Make(2);
  Frames(1);
  EXPECT_EQ(s->SpriteArr, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(s->GetSpriteCount(), 4);
  EXPECT_EQ(s->prevSelectSprite, 2);
  EXPECT_EQ(renderer->sprite, "c");
}

TEST_F(SwitchedSpriteTest, ADefaultOutsideTheListLogsAndKeepsThePicture) {
  Make(9);
  // Drops lines logged while the objects were made, so what is read next comes from the start.
  Log::TakeRecent();
  Frames(1);
  auto lines = Log::TakeRecent();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Switch sprite: bad index range!"), std::string::npos);
  EXPECT_EQ(renderer->sprite, "start");
}

TEST_F(SwitchedSpriteTest, CallSwitchShowsValidIndicesAndRejectsOthers) {
  struct Case {
    int slot;
    const char* shown;
    bool error;
  };
  // The order matters: the rejected 4 and -1 expect "a" because the case before them showed it.
  // Choosing the picture already shown is no error.
  const Case cases[] = {{3, "d", false}, {0, "a", false}, {0, "a", false},
                        {4, "a", true},  {-1, "a", true}, {1, "b", false}};
  SwitchedSprite* s = Make(0);
  Frames(1);
  Log::TakeRecent();
  for (const Case& c : cases) {
    s->callSwitch(c.slot);
    EXPECT_EQ(renderer->sprite, c.shown) << c.slot;
    auto lines = Log::TakeRecent();
    bool logged = !lines.empty() && lines.back().find("Switch sprite: bad index range!") != std::string::npos;
    EXPECT_EQ(logged, c.error) << c.slot;
  }
  // Holds the last accepted index, from the final case.
  EXPECT_EQ(s->prevSelectSprite, 1);
}

TEST_F(SwitchedSpriteTest, SwitchToPositionFollowsTheIndexRule) {
  SwitchedSprite* s = Make(0);
  Frames(1);
  s->SwitchToPosition(0.74f);  // trunc(3 * 0.74) = 2
  EXPECT_EQ(renderer->sprite, "c");
  s->SwitchToPosition(1.f);
  EXPECT_EQ(renderer->sprite, "d");
}

TEST_F(SwitchedSpriteTest, WithoutARendererNothingIsShown) {
  GameObject* g = GameObject::Create("Bare");
  auto* s = g->AddComponent<SwitchedSprite>();
  s->SpriteArr = {"a", "b"};
  Frames(1);
  s->callSwitch(1);
  // Index 1 is valid for two pictures, yet it is not remembered when there is no renderer to show
  // it on.
  EXPECT_EQ(s->prevSelectSprite, 0);
}

}  // namespace
