/*
 * Pins the checksum to standard CRC-32 values and spot-checks entries of its lookup table.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/progress/CheckUtil.h"

namespace {

struct CrcCase {
  std::string bytes;
  std::uint32_t crc;
};

TEST(CheckUtilTest, MatchesTheStandardCrc32) {
  const CrcCase cases[] = {
      {"", 0u},
      {"a", 0xE8B7BE43u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string("\0\xff", 2), 0x6CDBFD72u},
  };
  // One instance serves all the cases, so a result must not depend on the call before it.
  CheckUtil check;
  for (const CrcCase& c : cases) EXPECT_EQ(check.Calculate(c.bytes), c.crc) << '"' << c.bytes << '"';
}

TEST(CheckUtilTest, TableIsTheReflectedPolynomialTable) {
  CheckUtil check;
  EXPECT_EQ(check._lookupTable[0], 0u);
  EXPECT_EQ(check._lookupTable[1], 0x77073096u);
  // Seven right shifts turn 128 into 1; the eighth shifts that bit out and xors in the polynomial,
  // which is all that remains.
  EXPECT_EQ(check._lookupTable[128], CheckUtil::polynomial);
  EXPECT_EQ(check._lookupTable[255], 0x2D02EF8Du);
}

}  // namespace
