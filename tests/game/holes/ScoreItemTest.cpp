/*
 * Checks how a score row picks its award icon from a list of sprites by rank. SetUp builds a row
 * with a child image whose sprite is a placeholder, so a call that changes nothing can be told
 * from one that does.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/holes/ScoreItem.h"
#include "support/EngineFixture.h"

namespace {

class ScoreItemTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* row = GameObject::Create("Row");
    item = row->AddComponent<ScoreItem>();
    icon = GameObject::Create("Icon", &row->transform())->AddComponent<Image>();
    icon->sprite = "placeholder";
    item->AwardIcon = icon;
  }
  ScoreItem* item = nullptr;
  Image* icon = nullptr;
};

TEST_F(ScoreItemTest, ARowShowsTheIconOfItsRankAndRowsPastTheEndTheLast) {
  item->AwardedSprite = {"award_gold", "award_silver", "award_bronze"};
  // Indexes are clamped to the list: with three sprites, 3 and 7 give the last one and -1 the
  // first.
  const std::pair<int, const char*> cases[] = {{0, "award_gold"},   {1, "award_silver"}, {2, "award_bronze"},
                                               {3, "award_bronze"}, {7, "award_bronze"}, {-1, "award_gold"}};
  for (auto [index, sprite] : cases) {
    item->ChangeAwardIcon(index);
    EXPECT_EQ(icon->sprite, sprite) << index;
  }
}

// Two separate gaps are covered: an empty sprite list with an icon present, then a sprite list
// with no icon assigned.
TEST_F(ScoreItemTest, WithoutSpritesOrIconNothingChanges) {
  item->ChangeAwardIcon(7);
  EXPECT_EQ(icon->sprite, "placeholder");
  item->AwardedSprite = {"award_star"};
  item->AwardIcon = nullptr;
  item->ChangeAwardIcon(0);
  EXPECT_EQ(icon->sprite, "placeholder");
}

}  // namespace
