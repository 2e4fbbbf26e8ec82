#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

/// The line each value of a JSON text stands on, by JSON pointer: an error found after parsing
/// (a field of the wrong kind) can still name the line a reader looks at.
class JsonLines final {
 public:
  /// Reads the text's layout; a text that does not parse gives what was read before the fault.
  explicit JsonLines(std::string_view text);
  /// The line (from 1) of the value at the pointer, else of the nearest value that holds it; 0 when
  /// neither is known.
  int LineOf(std::string pointer) const;
  /// Line and column (both from 1) of a byte offset.
  static std::pair<int, int> LineColumn(std::string_view text, std::size_t offset);

 private:
  std::map<std::string, int> lines_;
};
