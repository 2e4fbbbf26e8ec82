#pragma once
#include <filesystem>

/// Where the game keeps its store and log: --data-dir, else $HOLESHOT_DATA_DIR, else
/// $XDG_DATA_HOME/holeshot, else ~/.local/share/holeshot.
class DataDir final {
 public:
  static std::filesystem::path Resolve(const std::filesystem::path& given);
  /// The folder chosen at start-up.
  static inline std::filesystem::path current;
};
