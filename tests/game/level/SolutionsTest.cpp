#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "support/RunBinary.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Level {
  int index;
  std::string stem;  // the scene file's name, which the solution is named after
  friend void PrintTo(const Level& l, std::ostream* os) { *os << l.stem; }
};

/// Every level of the build list: each entry but the start scene.
std::vector<Level> BuildLevels() {
  std::ifstream in(fs::path(HOLESHOT_CONTENT_DIR) / "settings" / "build.json");
  json build = json::parse(in, nullptr, false);
  std::vector<Level> levels;
  if (!build.is_object() || !build.contains("scenes")) return levels;
  for (std::size_t i = 1; i < build["scenes"].size(); ++i)
    levels.push_back({static_cast<int>(i), fs::path(build["scenes"][i].get<std::string>()).stem().string()});
  return levels;
}

class SolutionsTest : public ::testing::TestWithParam<Level> {};

// No level ships that cannot be won: each has a replay in content/solutions/ that wins it. The
// outcome line is kept in the build folder, where the optimised and the sanitizer builds' lines
// are compared (scripts/solutions.sh compare).
TEST_P(SolutionsTest, TheLevelIsWonByItsSolution) {
  const Level& level = GetParam();
  const fs::path file = fs::path(HOLESHOT_CONTENT_DIR) / "solutions" / (level.stem + ".json");
  ASSERT_TRUE(fs::exists(file)) << "level " << level.index << " (" << level.stem
                                << ") has no solution: " << file.string()
                                << " is missing. Record one, or regenerate them all with "
                                << "scripts/solutions.sh write (README, \"Solutions\")";
  BinaryResult r = RunHoleshot("replay " + file.string() + " --check --data-dir " + ::testing::TempDir() +
                               "solutions-data-" + std::to_string(getpid()));
  ASSERT_FALSE(r.lines.empty()) << file.string() << " did not play";
  json outcome = json::parse(r.lines.back(), nullptr, false);
  EXPECT_EQ(r.exitCode, 0) << file.string() << " does not win " << level.stem << ": " << r.lines.back();
  EXPECT_EQ(outcome.value("result", ""), "won") << r.lines.back();
  EXPECT_EQ(outcome.value("scene", ""), level.stem);
  fs::create_directories(fs::path(HOLESHOT_BUILD_DIR) / "solution-outcomes");
  std::ofstream(fs::path(HOLESHOT_BUILD_DIR) / "solution-outcomes" / (level.stem + ".json")) << r.lines.back() << '\n';
}

INSTANTIATE_TEST_SUITE_P(BuildList, SolutionsTest, ::testing::ValuesIn(BuildLevels()),
                         [](const ::testing::TestParamInfo<Level>& info) { return info.param.stem; });

// The same solution played twice gives the very same state, the hash as its recording printed
// it when the content is still the one it was recorded with.
TEST(SolutionsDeterminismTest, TheSameReplayGivesTheSameHashEveryTime) {
  const fs::path file = fs::path(HOLESHOT_CONTENT_DIR) / "solutions" / "level01.json";
  ASSERT_TRUE(fs::exists(file));
  const std::string args =
      "replay " + file.string() + " --data-dir " + ::testing::TempDir() + "determinism-" + std::to_string(getpid());
  BinaryResult first = RunHoleshot(args), second = RunHoleshot(args);
  ASSERT_FALSE(first.lines.empty());
  ASSERT_FALSE(second.lines.empty());
  EXPECT_EQ(json::parse(first.lines.back())["hash"], json::parse(second.lines.back())["hash"]);
}

}  // namespace
