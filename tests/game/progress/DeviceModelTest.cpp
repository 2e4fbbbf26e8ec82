/*
 * Feeds the model-name reader small temporary files and checks the trimmed text or the Desktop
 * fallback, then overrides the machine's name and restores it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/progress/DeviceModel.h"

namespace {

TEST(DeviceModelTest, ReadsTheFirmwaresModelElseDesktop) {
  const auto file = std::filesystem::temp_directory_path() / ("holeshot-model-" + std::to_string(getpid()));
  const std::pair<const char*, const char*> cases[] = {
      {"ThinkPad X1 Carbon Gen 9\n", "ThinkPad X1 Carbon Gen 9"},
      {"  \tStandard PC (Q35 + ICH9, 2009) \r\n", "Standard PC (Q35 + ICH9, 2009)"},
      {"\n", "Desktop"},
      {"", "Desktop"},
  };
  for (const auto& [contents, model] : cases) {
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // ReadFrom opens it.
    std::ofstream(file, std::ios::trunc) << contents;
    EXPECT_EQ(DeviceModel::ReadFrom(file), model) << '"' << contents << '"';
  }
  std::filesystem::remove(file);
  EXPECT_EQ(DeviceModel::ReadFrom(file), "Desktop") << "no such file";
}

TEST(DeviceModelTest, AnOverrideReplacesTheMachinesName) {
  // Read first, because the real name differs between machines and cannot be written into the
  // test.
  const std::string machine = DeviceModel::Name();
  DeviceModel::Override("Phone 7");
  EXPECT_EQ(DeviceModel::Name(), "Phone 7");
  DeviceModel::ClearOverride();
  EXPECT_EQ(DeviceModel::Name(), machine);
}

}  // namespace
