#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Reflector.h"

/// Validates content files as the game reads them: the build list and the other settings files,
/// scenes and prefabs, sound definitions, and the sprites and sound clips that fields name. One line
/// per error, naming the file and the JSON pointer. A scene without errors is then built and looked
/// over by the game's content rules (ContentRules), whose findings are warnings.
class ContentChecker final {
 public:
  explicit ContentChecker(std::filesystem::path contentDir);
  /// Checks the given files and folders, or the whole content folder when none are given.
  std::vector<std::string> Check(const std::vector<std::filesystem::path>& paths, int& filesChecked);
  /// The warnings of the last Check.
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  void CheckFile(const std::filesystem::path& file, std::vector<std::string>& errors);
  void ApplyRules(const std::filesystem::path& file);
  void CheckBuildList(std::vector<std::string>& errors);
  void CheckSettings(const std::filesystem::path& file, std::vector<std::string>& errors);
  void CheckSounds(const std::filesystem::path& file, std::vector<std::string>& errors);
  /// Empty when the name names something, else why not.
  std::string CheckName(FieldNames kind, const std::string& name);

  std::filesystem::path contentDir_;
  /// Every clip name the sound definitions of the content folder give.
  std::set<std::string> clipNames_;
  std::vector<std::string> warnings_;
};
