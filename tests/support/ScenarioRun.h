#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunBinary.h"

/// The scenario runner's commands as JSON, and one run of the real binary over them. A fixture
/// derives from it, so that its tests name the commands plainly (and before any engine type of the
/// same name, such as the routines' `Seconds`).
struct ScenarioCommands {
  using json = nlohmann::json;

  static json Get(const std::string& path) { return {{"cmd", "get"}, {"path", path}}; }
  static json Call(const std::string& path, const std::string& method, json args = json::array()) {
    return {{"cmd", "call"}, {"path", path}, {"method", method}, {"args", std::move(args)}};
  }
  static json Set(const std::string& path, json value) { return {{"cmd", "set"}, {"path", path}, {"value", value}}; }
  static json Load(int index) { return {{"cmd", "load"}, {"index", index}}; }
  static json Frames(int n) { return {{"cmd", "frames"}, {"n", n}}; }
  static json Seconds(float t) { return {{"cmd", "seconds"}, {"t", t}}; }

  /// `holeshot run -` over the commands with this data folder and locale: one answer per command
  /// (null where the run gave none), each expected to be ok.
  static std::vector<json> Run(const std::filesystem::path& dataDir, const std::vector<json>& commands,
                               const std::string& locale) {
    std::string input;
    for (const json& c : commands) input += c.dump() + "\n";
    BinaryResult r = RunHoleshot("run - --data-dir " + dataDir.string(), input, "LC_ALL=" + locale);
    std::vector<json> answers;
    for (const std::string& line : r.lines) answers.push_back(json::parse(line, nullptr, false));
    EXPECT_EQ(answers.size(), commands.size());
    for (std::size_t i = 0; i < answers.size() && i < commands.size(); ++i)
      EXPECT_TRUE(answers[i].value("ok", false)) << commands[i].dump() << " -> " << answers[i].dump();
    answers.resize(commands.size());
    return answers;
  }
};
