#pragma once
#include <filesystem>
#include <string>
#include <vector>

/// Validates content files: the build list, scenes and prefabs. One line per error. A scene without
/// errors is then built and looked over by the game's content rules (ContentRules), whose findings
/// are warnings.
class ContentChecker final {
 public:
  explicit ContentChecker(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
  /// Checks the given files and folders, or the whole content folder when none are given.
  std::vector<std::string> Check(const std::vector<std::filesystem::path>& paths, int& filesChecked);
  /// The warnings of the last Check.
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  void CheckFile(const std::filesystem::path& file, std::vector<std::string>& errors);
  void ApplyRules(const std::filesystem::path& file);
  void CheckBuildList(std::vector<std::string>& errors);
  std::filesystem::path contentDir_;
  std::vector<std::string> warnings_;
};
