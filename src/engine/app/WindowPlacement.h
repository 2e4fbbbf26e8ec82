#pragma once
#include <filesystem>
#include <optional>
#include <string>

/// The window as the player left it: its size (when not full screen) and whether it was full
/// screen, kept in the data folder beside the store so that a progress reset leaves it alone.
struct WindowPlacement final {
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  /// Sizes outside this range are not taken from the file.
  static constexpr int kMinSide = 200;
  static constexpr int kMaxSide = 16384;

  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool fullScreen = false;

  /// The file of a data folder.
  static std::filesystem::path FileIn(const std::filesystem::path& dataDir);
  /// The placement kept in the file; the defaults when there is none. A broken file or a value
  /// out of range is logged (naming the file) and the default used.
  static WindowPlacement Load(const std::filesystem::path& file);
  /// A size given as "WIDTHxHEIGHT" (both sides from kMinSide to kMaxSide), not full screen;
  /// nothing when the text is not one.
  static std::optional<WindowPlacement> FromText(const std::string& text);
  /// Writes the placement; false (and a log line) when the file cannot be written.
  bool Save(const std::filesystem::path& file) const;
};
