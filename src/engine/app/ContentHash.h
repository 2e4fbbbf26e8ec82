#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// A fingerprint of the content folder: every file's path and bytes, in path order. The folder of
/// recorded solutions is left out, so that writing one does not make the others stale.
class ContentHash final {
 public:
  static std::string Of(const std::filesystem::path& contentDir);
  /// 64-bit FNV-1a, continued from h.
  static std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h = kFnvBasis);
  static constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;
  /// "fnv1a64:" and sixteen hex digits.
  static std::string Text(std::uint64_t h);
};
