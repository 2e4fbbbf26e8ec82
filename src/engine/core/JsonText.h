#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

/// Reads the JSON the game takes from outside (content files, runner commands) within the limits
/// every reader relies on: arrays and objects nest at most kMaxDepth levels deep, and every number
/// fits a double. Faults are reported, never thrown.
class JsonText final {
 public:
  /// Deepest nesting of arrays and objects in any document; content files need about 16.
  static constexpr int kMaxDepth = 128;
  /// Largest file read; content files are a few hundred kilobytes.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

  /// False with a reason ("not valid JSON: …", "/a/0: nests deeper than 128 levels", "/x: the
  /// number 1e400 does not fit a double") when the text is no document within the limits.
  static bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
  /// The same for a file; the reason does not repeat the file's name.
  static bool ReadFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
  /// A file's whole text, refused like ReadFile when it cannot be opened or is too large.
  static bool ReadText(const std::filesystem::path& file, std::string& out, std::string& error);
};
