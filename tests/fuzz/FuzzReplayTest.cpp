#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "TestPaths.h"

// Every committed input of the fuzzers, seeds and the crashes they once found, runs through its
// target on every test run: a crash found is fixed once and stays fixed.
namespace {
namespace fs = std::filesystem;

struct Target {
  const char* folder;  // under tests/fuzz
  void (*run)(std::string_view);
};

const Target kTargets[] = {
    {"scene_loader", &FuzzTargets::SceneLoader},
    {"value_codec", &FuzzTargets::ValueCodec},
    {"sound_definitions", &FuzzTargets::SoundDefinitions},
    {"store_index", &FuzzTargets::StoreIndex},
    {"score_table", &FuzzTargets::ScoreTable},
    {"runner_commands", &FuzzTargets::RunnerCommands},
};

class FuzzReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplayTest, CommittedInputsRunCleanly) {
  FuzzTargets::content = HOLESHOT_CONTENT_DIR;
  FuzzTargets::fixtures = HOLESHOT_TEST_FIXTURES;
  const fs::path dir = fs::path(HOLESHOT_TEST_FIXTURES).parent_path() / "fuzz" / GetParam().folder;
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    GetParam().run(bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
