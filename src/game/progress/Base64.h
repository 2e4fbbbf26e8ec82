#pragma once
#include <optional>
#include <string>
#include <string_view>

/// The standard base64 encoding (RFC 4648 alphabet "A–Z a–z 0–9 + /", with "=" padding).
class Base64 final {
 public:
  static std::string Encode(std::string_view bytes);
  /// The bytes of a padded base64 text; empty when the text is not one (a character outside the
  /// alphabet, a length that is not a multiple of four, misplaced padding).
  static std::optional<std::string> Decode(std::string_view text);
};
