#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TestPaths.h"
#include "support/RunBinary.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

/// The shipped content with a build list of its own: the start scene, then two small levels, one
/// won by a single shot into a finishing hole, one without a hole (no win at all).
class ShotSolverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    content = fs::path(::testing::TempDir()) / ("solver_content_" + std::to_string(getpid()));
    fs::remove_all(content);
    fs::create_directories(content / "settings");
    const fs::path shipped = HOLESHOT_CONTENT_DIR;
    for (auto& entry : fs::directory_iterator(shipped)) {
      std::string name = entry.path().filename().string();
      if (name != "settings" && name != "solutions") fs::create_directory_symlink(entry.path(), content / name);
    }
    for (auto& entry : fs::directory_iterator(shipped / "settings"))
      if (entry.path().filename() != "build.json")
        fs::create_symlink(entry.path(), content / "settings" / entry.path().filename());
    // The build list names files under the content folder only.
    fs::create_directories(content / "levels");
    for (const char* level : {"solver_oneshot.json", "solver_nowin.json"})
      fs::copy_file(fs::path(HOLESHOT_TEST_FIXTURES) / "scenes" / level, content / "levels" / level);
    json build = {{"scenes", {"scenes/start.json", "levels/solver_oneshot.json", "levels/solver_nowin.json"}}};
    std::ofstream(content / "settings" / "build.json") << build.dump();
  }
  static void TearDownTestSuite() { fs::remove_all(content); }

  static std::string Args() { return "--content " + content.string(); }
  static inline fs::path content;
};

// Over the whole build list: the one-shot level is solved in one shot and its replay wins when
// played back; the level without a hole stays unsolved once its small budget is spent. The
// report has a row for each.
TEST_F(ShotSolverTest, SolvesTheOneShotLevelAndReportsTheOtherUnsolved) {
  const std::string report = (content / "report.md").string();
  BinaryResult r = RunHoleshot(Args() + " solve --all --write-solutions --report " + report +
                               " --angles 9 --pulls 3 --refine 1 --depth 2 --budget 40 --workers 2 --quiet");
  EXPECT_EQ(r.exitCode, 1) << "one level is left unsolved";
  ASSERT_EQ(r.lines.size(), 2u);
  json won = json::parse(r.lines[0]), unsolved = json::parse(r.lines[1]);

  EXPECT_TRUE(won["solved"]);
  EXPECT_EQ(won["scene"], "solver_oneshot");
  EXPECT_EQ(won["shots"].size(), 1u);
  EXPECT_GT(won["firstWinning"].get<int>(), 0);
  EXPECT_GE(won["firstScoring"].get<int>(), won["firstWinning"].get<int>());
  EXPECT_EQ(won["firstShots"], 27);

  EXPECT_FALSE(unsolved["solved"]);
  EXPECT_EQ(unsolved["scene"], "solver_nowin");
  EXPECT_EQ(unsolved["simulated"], 40) << "the budget, and not a shot more";
  EXPECT_EQ(unsolved["firstScoring"], 0);
  EXPECT_EQ(unsolved["note"], "no win within 40 shots");

  const fs::path solution = content / "solutions" / "solver_oneshot.json";
  ASSERT_TRUE(fs::exists(solution));
  EXPECT_FALSE(fs::exists(content / "solutions" / "solver_nowin.json"));
  BinaryResult played = RunHoleshot(Args() + " replay " + solution.string() + " --check");
  EXPECT_EQ(played.exitCode, 0);
  ASSERT_FALSE(played.lines.empty());
  json outcome = json::parse(played.lines.back());
  EXPECT_EQ(outcome["result"], "won");
  EXPECT_EQ(outcome["how"], "hole");

  std::ifstream in(report);
  std::stringstream table;
  table << in.rdbuf();
  EXPECT_NE(table.str().find("| 1 | solver_oneshot | 1 | 27 |"), std::string::npos) << table.str();
  EXPECT_NE(table.str().find("| 2 | solver_nowin | unsolved | 27 | 0.0 % | 0.0 % | none: no win within 40 shots"),
            std::string::npos)
      << table.str();
}

// A search three shots deep, with several sequences carried from depth to depth, finds the same
// shots after the same number of trials whether one process plays them or three share them out:
// every trial starts from the state its own sequence left, whichever process forks it.
TEST_F(ShotSolverTest, DeepSearchIsTheSameOnOneWorkerAndOnThree) {
  auto solve = [](int workers) {
    const std::string out = (content / ("deep_" + std::to_string(workers) + ".json")).string();
    BinaryResult r = RunHoleshot("--content " + std::string(HOLESHOT_CONTENT_DIR) +
                                 " solve 2 --angles 9 --pulls 3 --refine 1 --depth 3 --beam 3 --budget 300"
                                 " --quiet --out " +
                                 out + " --workers " + std::to_string(workers));
    json line = r.lines.empty() ? json() : json::parse(r.lines.front(), nullptr, false);
    if (line.is_object()) line.erase("seconds");
    return line;
  };
  const json one = solve(1), three = solve(3);
  ASSERT_TRUE(one.is_object());
  EXPECT_GE(one["shots"].size(), 2u) << "the search went past the first depth: " << one.dump();
  EXPECT_EQ(one, three);
}

}  // namespace
