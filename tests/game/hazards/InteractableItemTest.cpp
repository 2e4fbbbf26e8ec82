/*
 * Checks a list of handlers that are called in the order they were added and removed by the id
 * that adding returned. Each handler appends a letter or word to a vector, so one comparison shows
 * both order and count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hazards/InteractableItem.h"

namespace {

TEST(InteractableItemTest, RaiseRunsHandlersInOrderAndRemovedOnesNoMore) {
  InteractableItem item;
  item.Raise();  // no handlers: nothing happens
  std::vector<std::string> ran;
  auto a = item.Add([&] { ran.push_back("a"); });
  item.Add([&] { ran.push_back("b"); });
  item.Add([&] { ran.push_back("c"); });
  EXPECT_EQ(item.Add(nullptr), 0u) << "an empty handler is not added";
  item.Raise();
  EXPECT_TRUE(item.Remove(a));
  EXPECT_FALSE(item.Remove(a));
  item.Raise();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "b", "c"}));
}

TEST(InteractableItemTest, HandlersChangingTheListDuringARaiseTakeEffectNextTime) {
  InteractableItem item;
  std::vector<std::string> ran;
  InteractableItem::HandlerId self = 0;
  // The id is captured by reference because it is known only after Add has returned.
  self = item.Add([&] {
    ran.push_back("once");
    item.Remove(self);
    item.Add([&] { ran.push_back("late"); });
  });
  item.Add([&] { ran.push_back("stays"); });
  item.Raise();
  item.Raise();
  // The late handler joins behind the one that stays, so the second raise gives "stays" and then
  // "late".
  EXPECT_EQ(ran, (std::vector<std::string>{"once", "stays", "stays", "late"}));
  EXPECT_EQ(item.HandlerCount(), 2u);
}

}  // namespace
