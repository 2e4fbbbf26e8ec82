/*
 * Runs the check command on a small content folder and compares its output with the layout
 * warnings expected there. Each expected warning is looked for by fragments of its text, then all
 * lines are scanned for names that must not appear, and the warning count and the closing summary
 * rule out extra findings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPaths.h"
#include "support/RunBinary.h"

namespace {

// All parts must be in the same line, in any order; fragments spread over several lines do not
// count. An empty list of parts matches any line, but no lines at all give false.
bool HasLine(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  for (const std::string& line : lines) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// `holeshot check` looks over each scene's layout: what loads fine but plays unfairly is named in a
// warning (the check still passes), and a fair scene gets none.
TEST(LayoutRulesTest, UnfairLayoutsAreNamedInWarnings) {
  const std::string content = std::string(HOLESHOT_TEST_FIXTURES) + "/../game/level/content";
  BinaryResult result = RunHoleshot("--content " + content + " check");
  EXPECT_EQ(result.exitCode, 0) << "warnings are not errors";
  struct Expected {
    const char* what;
    std::vector<std::string> parts;
  };
  const std::vector<Expected> expected = {
      {"a wall inside the pull circle", {"unfair.json", "catapult \"Catapult\"", "meets \"Wall Bottom\" (#bottom)"}},
      {"a turned block inside it", {"unfair.json", "meets \"Turned Post\" (#post)"}},
      {"a full pull off the screen", {"unfair.json", "leaves the camera's view"}},
      {"two holes too close", {"unfair.json", "\"Hole 25\" (#hole25) and \"Hole 50\" (#hole50)", "closer than 1.5"}},
      {"a level missing from the level list", {"unfair.json", "level list", "\"1\"", "\"1, 2\""}},
      {"a hole under the HUD's top bar", {"unfair.json", "\"Hole High\" (#holeHigh)", "under the HUD's top bar"}},
  };
  for (const Expected& e : expected) EXPECT_TRUE(HasLine(result.lines, e.parts)) << e.what;
  int warnings = 0;
  for (const std::string& line : result.lines) {
    // A search limited to position 0 tests for a prefix, so the summary line, which also contains
    // the word, is not counted.
    if (line.rfind("warning: ", 0) == 0) ++warnings;
    EXPECT_EQ(line.find("/fair.json"), std::string::npos)
        << "the fair scene is clean, its high hole seen once the camera follows the ball up: " << line;
    EXPECT_EQ(line.find("start.json"), std::string::npos) << "a level list filled from the build list: " << line;
    EXPECT_EQ(line.find("StartClip"), std::string::npos) << "start clips are off while the ball is pulled";
    EXPECT_EQ(line.find("Sensor"), std::string::npos) << "triggers do not stop a pull";
  }
  // The table holds one entry for each warning, so a new unfair layout in the content needs a new
  // entry here and a new total in the summary below.
  EXPECT_EQ(warnings, static_cast<int>(expected.size()));
  // Stops the test on empty output, where back() would be undefined.
  ASSERT_FALSE(result.lines.empty());
  EXPECT_EQ(result.lines.back(), "4 files checked, 0 errors, 6 warnings");
}

}  // namespace
