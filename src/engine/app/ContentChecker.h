#pragma once
#include <filesystem>
#include <string>
#include <vector>

/// Validates content files: the build list, scenes and prefabs. One line per error.
class ContentChecker final {
 public:
  explicit ContentChecker(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
  /// Checks the given files and folders, or the whole content folder when none are given.
  std::vector<std::string> Check(const std::vector<std::filesystem::path>& paths, int& filesChecked);

 private:
  void CheckFile(const std::filesystem::path& file, std::vector<std::string>& errors);
  void CheckBuildList(std::vector<std::string>& errors);
  std::filesystem::path contentDir_;
};
