#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

/// Parsed scene and prefab files, kept for the run beside the text each was parsed from. A file is
/// read again on every request and parsed again only when its text differs from the kept one, so a
/// document is never older than its file; content does not change while the game runs, so each
/// file is parsed once per run and every later load only reads and compares its bytes.
class JsonDocuments final {
 public:
  /// Kept texts beyond this many bytes drop the documents used longest ago.
  static constexpr std::size_t kBudgetBytes = std::size_t{16} << 20;

  /// The document of a file, or null with JsonText's reason when it cannot be read or is no
  /// document within the limits (a broken file is never kept).
  static std::shared_ptr<const nlohmann::json> Read(const std::filesystem::path& file, std::string& error);
  /// How many times a text has been parsed since the start (tests).
  static std::size_t ParseCount();
  /// Forgets every kept document (tests and benchmarks that time a first load).
  static void Clear();
};
