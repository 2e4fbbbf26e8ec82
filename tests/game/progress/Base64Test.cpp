/*
 * Checks the Base64 codec in both directions over one table of byte and text pairs, and that
 * malformed text decodes to no value at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/progress/Base64.h"

namespace {

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\x00", 3), "+/8A"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64::Encode(bytes), text);
    EXPECT_EQ(Base64::Decode(text), bytes) << text;
  }
}

TEST(Base64Test, RefusesTextsThatAreNotBase64) {
  // "Empty" has only alphabet characters and fails on its length: five is not a multiple of four.
  for (const char* text : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm=v", "Zm9v\n", "====", "Empty"})
    EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
}

}  // namespace
