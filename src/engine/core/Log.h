#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// The engine log: one plain line per message, to stderr and to holeshot.log in the data folder.
class Log final {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);

  /// Starts (or moves) the log file; lines before it went to stderr only.
  static void OpenFile(const std::filesystem::path& file);
  static void CloseFile();
  /// Silences stderr (tests and the scenario runner keep the lines in memory instead).
  static void SetEchoToStderr(bool echo);
  /// The lines written since the last call, oldest first.
  static std::vector<std::string> TakeRecent();
  /// All lines kept in memory since the last TakeRecent, without taking them.
  static const std::vector<std::string>& Recent();

 private:
  static void Write(std::string_view prefix, std::string_view line);
};
