/*
 * Checks the text form of the score table in both directions: a list of levels, each a list of
 * name and score entries. Damaged entries are dropped one by one and reported, while unusable text
 * leaves the table alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/progress/SerializationClass.h"

namespace {

using Table = SerializationClass::Table;

TEST(SerializationClassTest, TextFormOfTables) {
  // An entry is written as "name,score." and each level ends with a line feed, so a level without
  // entries is just the line feed.
  const std::pair<Table, std::string> cases[] = {
      {{{{"Ann", 120}, {"Bob", 90}}, {}}, "Ann,120.Bob,90.\n\n"},
      {{}, ""},
      {{{}}, "\n"},
      {{{{"Zoë", -5}}, {{"Иван", 2147483647}}}, "Zoë,-5.\nИван,2147483647.\n"},
  };
  for (const auto& [table, text] : cases) EXPECT_EQ(SerializationClass::Save(table), text);
}

struct LoadCase {
  const char* text;
  Table expected;
};

TEST(SerializationClassTest, LoadingTexts) {
  Log::SetEchoToStderr(false);
  const Table untouched = {{{"Old", 1}}};
  // Text after the last line feed counts as a level too, so a saved table of two levels loads as
  // three, the last one empty. The texts without a dot hold no complete entry and change nothing.
  // In "Bob,3..,4." the empty piece between the dots is skipped, and ",4" is an entry with an
  // empty name.
  const LoadCase cases[] = {
      {"\nAnn,50.\n", {{}, {{"Ann", 50}}, {}}},
      {"Ann,120.Bob,90.\n\n", {{{"Ann", 120}, {"Bob", 90}}, {}, {}}},
      {"Ann,7.", {{{"Ann", 7}}}},
      {"Empty", untouched},
      {"", untouched},
      {"Ann,5\n\n", untouched},
      {"Ann,many.Bob,3..,4.\n", {{{"Bob", 3}, {"", 4}}, {}}},
      {"Ann.Bob,99999999999.Cy,1,extra.\n", {{{"Cy", 1}}, {}}},
  };
  for (const LoadCase& c : cases) {
    SerializationClass table;
    table.innerdata = untouched;
    table.Load(c.text);
    EXPECT_EQ(table.innerdata, c.expected) << '"' << c.text << '"';
  }
}

TEST(SerializationClassTest, ABadScoreIsReportedByLevelAndEntry) {
  Log::SetEchoToStderr(false);
  Log::TakeRecent();
  SerializationClass table;
  table.Load("Ann,1.\nBob,lots.\n");
  auto lines = Log::TakeRecent();
  ASSERT_EQ(lines.size(), 1u);
  // Levels are counted from 1 in the message: Bob stands on the second line.
  EXPECT_NE(lines[0].find("level 2"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("Bob,lots"), std::string::npos) << lines[0];
}

}  // namespace
