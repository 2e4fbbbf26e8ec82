#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The scenes of the game in build-index order (content/settings/build.json), and every scene file
/// of content/scenes by its scene name.
class BuildList final {
 public:
  /// Reads the build list; a missing or broken file leaves it empty and says why in error.
  bool Load(const std::filesystem::path& contentDir, std::string& error);

  int count() const { return static_cast<int>(scenes_.size()); }
  /// The file of a build index, or nothing.
  std::optional<std::filesystem::path> FileOf(int buildIndex) const;
  /// The file of a scene by its name ("level01", "AllSndCollection") or by a path.
  std::optional<std::filesystem::path> FileOf(const std::string& nameOrPath) const;
  /// The build index of a file, or -1.
  int IndexOf(const std::filesystem::path& file) const;
  const std::filesystem::path& contentDir() const { return contentDir_; }

 private:
  std::filesystem::path contentDir_;
  std::vector<std::filesystem::path> scenes_;
};
