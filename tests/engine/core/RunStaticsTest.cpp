/*
 * Checks that constructing an Engine resets the statics of each joined class once, and that
 * running a frame leaves them alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/RunStatics.h"

namespace {

/// A class of the tests with statics for a run.
struct RunCounter {
  static inline int value = 0;
  static inline int resets = 0;
  static void ResetForNewRun() {
    value = 0;
    ++resets;
  }
};
HOLESHOT_RUN_STATICS(RunCounter);

// Leaves -1 where the registered reset leaves 0, so the value tells which of the two operations
// ran.
void AnotherReset() { RunCounter::value = -1; }

TEST(RunStaticsTest, ANewEngineStartsANewRunOfEveryJoinedClass) {
  RunCounter::value = 7;
  // The counter is never set back, so the test compares with its value before the engine was made.
  int before = RunCounter::resets;
  {
    Engine engine;
    EXPECT_EQ(RunCounter::value, 0);
    EXPECT_EQ(RunCounter::resets, before + 1) << "once per run";
    RunCounter::value = 3;  // the run goes on: nothing resets it meanwhile
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(RunCounter::value, 3);
  }
  Engine next;
  EXPECT_EQ(RunCounter::value, 0);
}

TEST(RunStaticsTest, AClassJoinsOnce) {
  // Joining a known name again still returns true, but adds no second entry and does not replace
  // the operation.
  EXPECT_TRUE(RunStatics::Join("RunCounter", &AnotherReset));
  auto names = RunStatics::Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "RunCounter"), 1);
  RunCounter::value = 5;
  RunStatics::ResetAll();
  EXPECT_EQ(RunCounter::value, 0) << "the first operation stays";
}

}  // namespace
