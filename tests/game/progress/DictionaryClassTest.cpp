/*
 * Checks that a dictionary of keys and checksums survives being written as XML and read back, and
 * that a malformed document is refused with an error and without side effects.
 */
#include <gtest/gtest.h>

#include "game/progress/DictionaryClass.h"

namespace {

TEST(DictionaryClassTest, AwkwardKeysSurviveTheXmlRoundTrip) {
  DictionaryClass written;
  // 4294967295 is the largest 32-bit checksum. The line feed and tab must be written as character
  // references, since an XML parser turns raw ones in an attribute into spaces.
  written.ListDict = {
      {"", 1u}, {"Index \"data\" & <more>", 4294967295u}, {"line\nfeed\ttab", 0u}, {"Язык", 123456789u}};
  DictionaryClass read;
  std::string error;
  ASSERT_TRUE(read.ReadXml(written.WriteXml(), error)) << error;
  EXPECT_EQ(read.ListDict, written.ListDict);
}

TEST(DictionaryClassTest, RefusesDocumentsItDidNotWrite) {
  const char* documents[] = {
      "not xml at all <",
      "<Other><ListDict/></Other>",
      "<DictionaryClass><ListDict><Pair checksum=\"1\"/></ListDict></DictionaryClass>",
      "<DictionaryClass><ListDict><Pair key=\"a\"/></ListDict></DictionaryClass>",
      "<DictionaryClass><ListDict><Pair key=\"a\" checksum=\"-1\"/></ListDict></DictionaryClass>",
      "<DictionaryClass><ListDict><Pair key=\"a\" checksum=\"4294967296\"/></ListDict></DictionaryClass>",
      "<DictionaryClass><ListDict><Pair key=\"a\" checksum=\"12x\"/></ListDict></DictionaryClass>",
  };
  for (const char* xml : documents) {
    DictionaryClass dict;
    // The entry put in beforehand shows whether a refused read has cleared or partly filled the
    // dictionary.
    dict.ListDict = {{"kept", 7u}};
    std::string error;
    EXPECT_FALSE(dict.ReadXml(xml, error)) << xml;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dict.ListDict.size(), 1u) << "a refused document changes nothing";
  }
}

}  // namespace
