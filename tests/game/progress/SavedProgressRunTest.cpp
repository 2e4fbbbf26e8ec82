/*
 * Starts the real application several times over one data folder to show that progress outlives
 * the process. Each run gets its commands as JSON lines and gives one answer per command; the
 * tests compare those answers and the files left in the folder. Runs share nothing but that
 * folder, so their order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;

/// Runs of the real binary over one data folder, talking to the facade through the scenario runner.
class SavedProgressRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("holeshot-progress-run-" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<nlohmann::json> Run(const std::vector<nlohmann::json>& commands) {
    std::string input;
    for (auto& c : commands) input += c.dump() + "\n";
    BinaryResult r =
        RunHoleshot(std::string("run - --content ") + HOLESHOT_TEST_FIXTURES + " --data-dir " + dir.string(), input);
    std::vector<nlohmann::json> answers;
    // With exceptions turned off, a line that is not JSON becomes a discarded value and fails the
    // checks on the answers instead of ending the test with a throw.
    for (auto& line : r.lines) answers.push_back(nlohmann::json::parse(line, nullptr, false));
    return answers;
  }

  static nlohmann::json Call(const std::string& method, nlohmann::json args) {
    return {{"cmd", "call"}, {"path", "PlayerPrefsHook"}, {"method", method}, {"args", std::move(args)}};
  }

  fs::path dir;
};

TEST_F(SavedProgressRunTest, ProgressSurvivesTheApplicationAndABrokenFileIsSetAside) {
  auto first = Run({Call("LoadIndexDict", nlohmann::json::array()), Call("SetInt", {"levelReached", 4}),
                    Call("Save", nlohmann::json::array())});
  ASSERT_EQ(first.size(), 3u);
  for (auto& a : first) EXPECT_EQ(a.value("ok", false), true) << a.dump();

  // The index is loaded before the read, so the 4 must also pass its checksum, not merely be in
  // the file.
  auto second = Run({Call("LoadIndexDict", nlohmann::json::array()), Call("GetInt", {"levelReached", 0})});
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1]["value"], 4);

  // Truncating leaves a file that is not a SQLite database; the next start must replace it and
  // still answer commands.
  std::ofstream(dir / "prefs.sqlite", std::ios::trunc) << "scribbled over";
  auto third = Run({{{"cmd", "log"}}, Call("GetInt", {"levelReached", 0})});
  ASSERT_EQ(third.size(), 2u);
  std::string lines = third[0]["lines"].dump();
  EXPECT_NE(lines.find("moved aside"), std::string::npos) << lines;
  EXPECT_EQ(third[1]["value"], 0);
  int broken = 0;
  // Adding the comparison's result counts matching names: exactly one file may have been set
  // aside.
  for (auto& e : fs::directory_iterator(dir))
    broken += e.path().filename().string().starts_with("prefs.sqlite.broken-");
  EXPECT_EQ(broken, 1);
}

}  // namespace
