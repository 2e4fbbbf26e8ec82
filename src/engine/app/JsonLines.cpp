/*
 * Maps JSON pointers to line numbers by running the nlohmann SAX parser over the text with two
 * helpers. CountingIterator raises a shared line counter whenever it steps past a newline, and
 * LineRecorder reads that counter when the parser reports a key or an array element. A stack of
 * the open objects and arrays gives LineRecorder the pointer of each. LineOf answers from the
 * finished map, while LineColumn works on the raw text alone.
 */
#include "engine/app/JsonLines.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonPointer.h"

namespace {

/// Walks the text a character at a time for the parser, counting the lines it has passed.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, int* line) : at_(at), line_(line) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    // The count sits behind a pointer, so copies of the iterator all add to the same number.
    if (*at_ == '\n') ++*line_;
    ++at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& o) const { return at_ == o.at_; }

 private:
  const char* at_;
  int* line_;
};

std::string Escape(const std::string& key) {
  std::string out;
  JsonPointer::AppendEscaped(out, key);
  return out;
}

/// Notes the line of every key and every element; the parser reports them as it reads.
class LineRecorder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  LineRecorder(const int& line, std::map<std::string, int>& lines) : line_(line), lines_(lines) {}

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    if (!stack_.empty()) {
      stack_.back().current = stack_.back().pointer + "/" + Escape(key);
      // emplace leaves an existing entry alone, so a repeated key keeps the line of its first
      // appearance.
      lines_.emplace(stack_.back().current, line_);
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Level {
    std::string pointer;
    bool array = false;
    std::size_t index = 0;
    std::string current;  // the pointer of the object's latest key
  };

  /// The pointer of the value being read now; an array element is noted here, a key at key().
  std::string Here() {
    if (stack_.empty()) return "";
    Level& top = stack_.back();
    if (!top.array) return top.current;
    // Taking the pointer also advances the index, so Here() must run exactly once per element: the
    // third value of the array at /dt becomes /dt/2.
    std::string p = top.pointer + "/" + std::to_string(top.index++);
    lines_.emplace(p, line_);
    return p;
  }
  bool Value() {
    Here();
    return true;
  }
  bool Open(bool array) {
    std::string p = Here();
    // Only the outermost object or array opens with an empty stack. Its pointer is the empty text,
    // the last one LineOf tries.
    if (stack_.empty()) lines_.emplace("", line_);
    stack_.push_back({p, array, 0, {}});
    return true;
  }
  bool Close() {
    if (!stack_.empty()) stack_.pop_back();
    return true;
  }

  const int& line_;
  std::map<std::string, int>& lines_;
  std::vector<Level> stack_;
};

}  // namespace

JsonLines::JsonLines(std::string_view text) {
  int line = 1;
  LineRecorder recorder(line, lines_);
  CountingIterator first(text.data(), &line), last(text.data() + text.size(), &line);
  // The final false lets text follow the first value. The result is dropped, and lines noted
  // before a fault stay in the map.
  nlohmann::json::sax_parse(first, last, &recorder, nlohmann::json::input_format_t::json, false);
}

int JsonLines::LineOf(std::string pointer) const {
  for (;;) {
    if (auto it = lines_.find(pointer); it != lines_.end()) return it->second;
    if (pointer.empty()) return 0;
    // Climbs to the holder: /dt/3/0, /dt/3, /dt, then the empty text. A pointer that is not empty
    // must start with a slash, or rfind finds nothing and erase throws.
    pointer.erase(pointer.rfind('/'));
  }
}

std::pair<int, int> JsonLines::LineColumn(std::string_view text, std::size_t offset) {
  int line = 1, column = 1;
  // Columns count bytes, and an offset past the end gives the position of the end.
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}
