#pragma once
#include <cstddef>
#include <string_view>

/// Names that content files use for other content files (a sprite, a prefab, a scene of the build
/// list): a relative file name that stays inside its folder and that every file system can hold.
class ContentName final {
 public:
  /// Longest part between slashes (the common file-name limit, less room for an extension).
  static constexpr std::size_t kMaxPart = 200;
  /// Longest whole name.
  static constexpr std::size_t kMaxLength = 1000;

  /// False for an empty or absolute name, one with a ".." part, a backslash or a colon, a part
  /// longer than kMaxPart, a name longer than kMaxLength, or a control character.
  static bool IsSafe(std::string_view name);
};
