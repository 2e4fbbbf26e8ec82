/*
 * Checks the pointers that name a place inside a JSON document, first as text and then inside
 * decoding errors. A pointer is built from its parent and one key or index, and str() gives the
 * whole path.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/JsonPointer.h"
#include "engine/core/ValueCodec.h"

namespace {

TEST(JsonPointerTest, WritesKeysEscapedAndIndicesAfterTheWrittenStart) {
  const JsonPointer root("/objects/3");
  const JsonPointer components(root, "components");
  const JsonPointer first(components, std::size_t{0});
  const JsonPointer whole("");
  struct Case {
    JsonPointer pointer;
    std::string text;
  };
  // The starting text counts as already written, so its slashes stay, while a slash in a key
  // becomes "~1" and a tilde "~0". An empty key still adds its slash.
  const Case cases[] = {
      {JsonPointer(""), ""},
      {JsonPointer(whole, "a"), "/a"},
      {root, "/objects/3"},
      {JsonPointer(first, "speed"), "/objects/3/components/0/speed"},
      {JsonPointer(first, "a/b~c"), "/objects/3/components/0/a~1b~0c"},
      {JsonPointer(first, ""), "/objects/3/components/0/"},
      {JsonPointer(components, std::size_t{12}), "/objects/3/components/12"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pointer.str(), c.text);
}

// Errors deep inside a value name the element, as they did when every step wrote its pointer.
TEST(JsonPointerTest, DecodingErrorsNameTheElementInsideListsAndCurves) {
  struct Case {
    const TypeDesc& type;
    const char* json;
    const char* pointer;
  };
  // The first value fails at the string, index 1 of the inner list at index 1. The second fails at
  // a curve key with one number where the key before it has two. Both paths begin with "/c" and
  // the escaped key "v/w".
  const Case cases[] = {
      {TypeOf<std::vector<std::vector<int>>>(), R"([[1], [2, "x"]])", "/c/v~1w/1/1"},
      {TypeOf<Curve>(), R"({"keys": [[0, 1], [1]]})", "/c/v~1w/keys/1"},
  };
  for (const Case& c : cases) {
    auto value = c.type.make();
    std::vector<ValueError> errors;
    const JsonPointer component("/c");
    const JsonPointer at(component, "v/w");
    EXPECT_FALSE(ValueCodec::FromJson(c.type, value.get(), nlohmann::json::parse(c.json), nullptr, at, errors));
    ASSERT_EQ(errors.size(), 1u) << c.json;
    EXPECT_EQ(errors[0].pointer, c.pointer);
  }
}

}  // namespace
