#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

/// The readers of the files of content/settings/, each registered at start-up by the module or the
/// game code that owns its file, so that `holeshot check` reads every settings file as the game does.
class SettingsFiles final {
 public:
  /// Reads one settings file and adds its errors (each naming the file and the JSON pointer).
  using Reader = std::function<void(const std::filesystem::path& file, std::vector<std::string>& errors)>;

  /// Registers the reader of settings/NAME ("physics.json").
  static bool Add(std::string fileName, Reader reader);
  /// The reader of a file name, or null when no part of the game reads such a file.
  static const Reader* Find(const std::string& fileName);
};
