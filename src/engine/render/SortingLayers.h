#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The sorting layers of renderers, back to front, from settings/sorting.json.
class SortingLayers final {
 public:
  /// Reads {"layers": [names…]}; a missing file keeps the built-in list, a broken one logs
  /// an error naming the file and keeps the built-in list too.
  static void Load(const std::filesystem::path& file);
  /// The layers of the file, or nothing with one error naming the file (a missing file: the
  /// built-in list and no error).
  static std::optional<std::vector<std::string>> Read(const std::filesystem::path& file,
                                                      std::vector<std::string>& errors);
  static void Reset();
  /// Position of the layer from the back; unknown names sort with "Default".
  static int OrderOf(std::string_view name);
  static bool Exists(std::string_view name);
  static const std::vector<std::string>& names();

 private:
  static std::vector<std::string>& Names();
};
