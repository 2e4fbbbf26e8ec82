/*
 * Checks the engine's math helpers against worked values: Mathf arithmetic, keyed curves, seeded
 * random numbers and colour texts. No engine or scene is needed. The random generator is shared
 * state, so its test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace {

TEST(MathTest, ConventionsOfTheArithmetic) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.f, 4.f, 1.5f), 4.f) << "lerp clamps t";
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.f, 4.f, -1.f), 2.f);
  EXPECT_EQ(Mathf::Trunc(-2.7f), -2) << "trunc cuts towards zero";
  EXPECT_EQ(Mathf::Trunc(2.7f), 2);
  EXPECT_EQ(Mathf::Unit(Vec2(0.f, 0.f)), Vec2(0.f, 0.f));
  EXPECT_EQ(Mathf::Unit(Vec2(3.f, 4.f)), Vec2(0.6f, 0.8f));
  EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.f, 1.0001f));
  // 1e-40 lies below the smallest normal float, so a purely relative tolerance would call it
  // different from 0.
  EXPECT_TRUE(Mathf::Approximately(0.f, 1e-40f)) << "a tiny absolute epsilon near zero";
}

struct CurveCase {
  const char* what;
  Curve curve;
  float t;
  float expected;
};

TEST(MathTest, CurvesEvaluateAsKeyedHermiteSegments) {
  // With flat tangents the segment is 3t² - 2t³: at 0.25 that gives 0.1875 - 0.03125 = 0.15625. An
  // infinite tangent holds the key's value until the next key.
  const std::vector<CurveCase> cases = {
      {"empty curve", Curve(), 0.5f, 0.f},
      {"before the first key", Curve::Linear(0, 1, 1, 3), -5.f, 1.f},
      {"after the last key", Curve::Linear(0, 1, 1, 3), 5.f, 3.f},
      {"linear middle", Curve::Linear(0, 1, 1, 3), 0.25f, 1.5f},
      {"flat tangents ease", Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}), 0.5f, 0.5f},
      {"flat tangents at a quarter", Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}), 0.25f, 0.15625f},
      {"stepped key", Curve({{0, 2, 0, INFINITY}, {1, 5, 0, 0}}), 0.9f, 2.f},
      {"unsorted keys", Curve({{1, 10, 0, 0}, {0, 0, 0, 0}}), 0.f, 0.f},
  };
  for (auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5) << c.what;
}

TEST(MathTest, RandomRangesAndSeeding) {
  // The fixed seed makes the draws repeatable, so whether 2000 of them come within 0.001 of the
  // top does not vary from run to run.
  Random::InitState(7);
  std::set<int> ints;
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    ints.insert(Random::Range(0, 3));
    float f = Random::Range(1.f, 2.f);
    ASSERT_GE(f, 1.f);
    ASSERT_LE(f, 2.f);
    sawTop = sawTop || f > 1.999f;
  }
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2})) << "the int range excludes its end";
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(99);
  float a = Random::value();
  Random::InitState(99);
  EXPECT_EQ(Random::value(), a) << "one seed, one sequence";
}

TEST(MathTest, ColourTexts) {
  // Six digits carry no alpha, so the text comes back with ff added.
  EXPECT_EQ(Color::FromHex("#ff8000")->ToHex(), "#ff8000ff");
  EXPECT_FALSE(Color::FromHex("#ff80"));
  EXPECT_FALSE(Color::FromHex("ff8000"));
  EXPECT_FALSE(Color::FromHex("#gg0000"));
}

}  // namespace
