/*
 * Pushes values at and just past each limit through the JSON reader, the value decoder, the
 * content name check, the frame loop and the line renderer. Most tests walk a table in which an
 * expected error is a prefix of the real message and an empty one means acceptance. The frame loop
 * tests run a real engine from the fixture and change global time settings, which have to be put
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ContentName.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/ValueCodec.h"
#include "engine/render/LineRenderer.h"
#include "support/EngineFixture.h"

// The limits every reader of outside input relies on: JSON documents, numbers decoded into the
// types of fields, names of content files, and the frame loop against any time scale.
namespace {
using nlohmann::json;

// Nested(3) gives "[[[]]]", so the argument is exactly the depth of the document.
std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonTextTest, RefusesDeepNestingAndHugeNumbersWithTheirPointer) {
  struct Case {
    std::string text;
    std::string error;  // empty: the document reads
  };
  // One "/0" here and one for each further level below make kMaxDepth steps, which names the first
  // array past the limit. With a limit of 2 this would be "/0/0", the third bracket of "[[[]]]".
  std::string deepest = "/0";
  for (int i = 1; i < JsonText::kMaxDepth; ++i) deepest += "/0";
  // The document with 100000 more levels must fail at the same place as the one that is a single
  // level too deep. In pointers "/" is written "~1" and "~" is written "~0", hence "/a~1b/c~0".
  // The largest unsigned and smallest signed 64-bit integers still read.
  const Case cases[] = {
      {Nested(JsonText::kMaxDepth), ""},
      {Nested(JsonText::kMaxDepth + 1), deepest + ": nests deeper than 128 levels"},
      {"[" + Nested(100000) + "]", deepest + ": nests deeper than 128 levels"},
      {R"({"a": [1, 1e400]})", "/a/1: the number 1e400 does not fit a double"},
      {R"({"a/b": {"c~": -1e999}})", "/a~1b/c~0: the number -1e999 does not fit a double"},
      {"1e400", "the number 1e400 does not fit a double"},
      {R"({"a": 1e308, "b": 18446744073709551615, "c": -9223372036854775808})", ""},
      {R"({"a": )", "not valid JSON: "},
  };
  for (const Case& c : cases) {
    // The longest case has over 200000 characters, so the trace shows only its start.
    SCOPED_TRACE(c.text.substr(0, 60));
    json out;
    std::string error;
    EXPECT_EQ(JsonText::Parse(c.text, out, error), c.error.empty());
    if (!c.error.empty()) {
      EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
  }
}

TEST(ValueCodecTest, NumbersMustFitTheirTypeAndTheWorld) {
  struct Case {
    const TypeDesc& type;
    const char* value;
    const char* error;  // empty: decodes
  };
  // The bounds themselves are accepted and the next value is refused. A whole number written as
  // 3.0 passes as an int. 1e39 fits a double but not a float, whose largest value is about 3.4e38,
  // so the check has to come before the value is narrowed.
  const Case cases[] = {
      {TypeOf<int>(), "2147483647", ""},
      {TypeOf<int>(), "-2147483648", ""},
      {TypeOf<int>(), "3.0", ""},
      {TypeOf<int>(), "2147483648", "expected an integer from -2147483648 to 2147483647, got 2147483648"},
      {TypeOf<int>(), "-9223372036854775808", "expected an integer from -2147483648 to 2147483647"},
      {TypeOf<int>(), "18446744073709551615", "expected an integer from -2147483648 to 2147483647"},
      {TypeOf<int>(), "1e300", "expected an integer from -2147483648 to 2147483647, got 1e+300"},
      {TypeOf<float>(), "3e38", ""},
      {TypeOf<float>(), "1e39", "expected a number within a float's range, got 1e+39"},
      {TypeOf<Vec2>(), "[1000000, -1000000]", ""},
      {TypeOf<Vec2>(), "[1000001, 0]", "expected [x, y] with numbers from -1000000 to 1000000, got [1000001,0]"},
      {TypeOf<Vec3>(), "[0, 0, -1e308]", "expected [x, y] or [x, y, z] with numbers from -1000000 to 1000000"},
      {TypeOf<Vec3>(), "\"up\"", "expected [x, y] or [x, y, z], got \"up\""},
      {TypeOf<Color>(), "[1, 1, 1e39]", "expected a colour [r, g, b, a] or \"#rrggbb\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type.name) + " " + c.value);
    // The storage is created through the type's description, so one loop can decode ints, vectors
    // and colours alike.
    std::shared_ptr<void> value = c.type.make();
    std::vector<ValueError> errors;
    bool ok = ValueCodec::FromJson(c.type, value.get(), json::parse(c.value), nullptr, "/v", errors);
    // Success is expected exactly when the error text is empty.
    EXPECT_EQ(ok, *c.error == '\0');
    if (*c.error) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].pointer, "/v");
      EXPECT_EQ(errors[0].message.rfind(c.error, 0), 0u) << errors[0].message;
    }
  }
}

TEST(ValueCodecTest, ADescriptionNeverWalksTheWholeValue) {
  json deep = json::array();
  json* at = &deep;
  // Each pass replaces the innermost array with one that holds an empty array and then steps into
  // it. This builds about 100000 levels without recursion.
  for (int i = 0; i < 100000; ++i) at = &(*at = json::array({json::array()}))[0];
  EXPECT_EQ(ValueCodec::Describe(deep), "[[[[[[[[[...]]]]]]]]]");
  EXPECT_EQ(ValueCodec::Describe(json::array({1, 2})), "[1,2]");
  // A million numbers are described in 40 characters, so the length of a message does not grow
  // with the input.
  EXPECT_EQ(ValueCodec::Describe(json(std::vector<int>(1000000, 7))).size(), 40u);
}

TEST(ContentNameTest, StaysInsideItsFolderAndFitsEveryFileSystem) {
  for (const char* good : {"ball", "ui/button_down", "credits/music.html", "a.b"})
    EXPECT_TRUE(ContentName::IsSafe(good)) << good;
  // The third and fourth names climb out of the folder, the fourth only after entering a
  // subfolder. The longest single part allowed is kMaxPart characters, and the next to last name
  // is one over.
  const std::string bad[] = {"",
                             "/etc/passwd",
                             "../x",
                             "a/../../x",
                             "a\\b",
                             "c:x",
                             "tab\there",
                             std::string(ContentName::kMaxPart + 1, 'a'),
                             std::string(100000, 's')};
  for (const std::string& name : bad) EXPECT_FALSE(ContentName::IsSafe(name)) << name.substr(0, 40);
}

class Stepper final : public Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class FrameLoopTest : public EngineFixture {
 protected:
  // These settings are static, so a NaN or infinite value left by a case would reach later tests
  // in the same process.
  void TearDown() override {
    Time::timeScale = 1.f;
    Time::fixedDeltaTime = 0.02f;
    EngineFixture::TearDown();
  }
};

TEST_F(FrameLoopTest, AFrameRunsBoundedFixedStepsWhateverGameCodeSets) {
  struct Case {
    float timeScale, fixedDeltaTime;
    int most;  // fixed steps one frame of 1/3 s may run
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // A frame of 1/3 s holds 16.7 steps of 0.02 s, so at most 17 run. The bound of 1667 is what a
  // time scale of 100 gives, 33.3 s / 0.02 s, and the huge and infinite scales must stay within
  // it. Where the bound is 0 no step may run at all.
  const Case cases[] = {{1.f, 0.02f, 17}, {1e30f, 0.02f, 1667}, {inf, 0.02f, 1667},
                        {nan, 0.02f, 0},  {-5.f, 0.02f, 0},     {1.f, 1e-30f, Engine::kMaxFixedStepsPerFrame},
                        {100.f, nan, 0},  {100.f, -1.f, 0}};
  Stepper* stepper = GameObject::Create("stepper")->AddComponent<Stepper>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.timeScale) + " " + std::to_string(c.fixedDeltaTime));
    Time::timeScale = c.timeScale;
    Time::fixedDeltaTime = c.fixedDeltaTime;
    // The same component serves each case, so its count starts again before the frame.
    stepper->steps = 0;
    engine->Frame(1.f / 3.f);
    EXPECT_LE(stepper->steps, c.most);
    // Time::time carries over between frames, so one infinite or NaN result would spoil the cases
    // after it.
    EXPECT_TRUE(std::isfinite(Time::time));
  }
}

TEST_F(FrameLoopTest, ALineRefusesMorePositionsThanItsBound) {
  LineRenderer* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPositionCount(2147483647);
  EXPECT_EQ(line->positionCount(), 3) << "game code: logged, the list stays";
  // Finds the method by name and number of arguments, the way a caller without the C++ type would.
  // By this route an excessive count throws, while the direct call above leaves the three
  // positions as they were.
  const MethodInfo* op = TypeRegistry::Instance().Find("LineRenderer")->FindMethod("SetPositionCount", 1);
  ASSERT_NE(op, nullptr);
  EXPECT_THROW(op->invoke(line, {json(LineRenderer::kMaxPositions + 1)}, nullptr), std::invalid_argument)
      << "the runner answers an error";
  // The bound itself is still allowed.
  op->invoke(line, {json(LineRenderer::kMaxPositions)}, nullptr);
  EXPECT_EQ(line->positionCount(), LineRenderer::kMaxPositions);
}

}  // namespace
