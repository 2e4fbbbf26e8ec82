#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Where a value sits in a JSON document: a link to the place around it and one key or index.
/// Decoding walks thousands of fields a load and names one only when it is wrong, so the pointer
/// text ("/objects/3/components/0/speed") is written out only then.
///
/// A pointer refers to its parent and its key without copying them: it lives on the stack of the
/// call that walks into the value, as an argument or a local, never stored.
class JsonPointer final {
 public:
  /// A pointer already written out ("" for the whole document).
  JsonPointer(const char* text) : text_(text) {}
  JsonPointer(const std::string& text) : text_(text) {}
  // A temporary text would be gone before the pointer is written out.
  JsonPointer(std::string&&) = delete;
  JsonPointer(const JsonPointer& parent, std::string_view key) : parent_(&parent), text_(key), kind_(Kind::Key) {}
  JsonPointer(const JsonPointer& parent, std::size_t index) : parent_(&parent), index_(index), kind_(Kind::Index) {}
  // Nor may the parent be a temporary: name it first.
  JsonPointer(JsonPointer&&, std::string_view) = delete;
  JsonPointer(JsonPointer&&, std::size_t) = delete;

  JsonPointer(const JsonPointer&) = default;
  JsonPointer& operator=(const JsonPointer&) = delete;

  /// The pointer as JSON pointers are written: keys escaped ("~" as "~0", "/" as "~1").
  std::string str() const;
  /// Appends a key as a pointer token: "~" as "~0", "/" as "~1".
  static void AppendEscaped(std::string& out, std::string_view key);

 private:
  enum class Kind : std::uint8_t { Written, Key, Index };

  void AppendTo(std::string& out) const;

  const JsonPointer* parent_ = nullptr;
  std::string_view text_;
  std::size_t index_ = 0;
  Kind kind_ = Kind::Written;
};
