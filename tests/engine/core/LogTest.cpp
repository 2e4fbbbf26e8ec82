#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each run appends to holeshot.log; a previous run that ended without a final line feed must not
// have its last line glued to this run's first one, and every line this run writes is ended.
TEST(LogFileTest, EveryRunStartsOnANewLineAndEndsEachLine) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("holeshot_log_test_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "holeshot.log";
  {
    std::ofstream previous(file, std::ios::binary);
    previous << "first run\nlast line of a run cut short";
  }
  Log::SetEchoToStderr(false);
  Log::OpenFile(file);
  Log::Info("second run");
  Log::Warning("and a warning");
  Log::CloseFile();
  EXPECT_EQ(ReadAll(file), "first run\nlast line of a run cut short\nsecond run\nwarning: and a warning\n");

  Log::OpenFile(file);
  Log::Info("third run");
  Log::CloseFile();
  EXPECT_EQ(ReadAll(file), "first run\nlast line of a run cut short\nsecond run\nwarning: and a warning\nthird run\n")
      << "a log that ends with its line feed gets no empty line";
  Log::TakeRecent();
  std::filesystem::remove_all(dir);
}

}  // namespace
