/*
 * Reads a file whole and turns its text into a document in one pass. Parse feeds the library's
 * parse events to CheckedBuilder, which forwards them to the DOM builder while keeping a stack of
 * the open containers. A handler that returns false stops the parse, and the stack then gives the
 * place named in the message. Failures come back as false with the reason in error.
 */
#include "engine/core/JsonText.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/ValueCodec.h"

using nlohmann::json;

namespace {
/// Builds the document in the same pass that holds the text to the limits: it stops at the first
/// value nested too deep or number out of range, and knows the JSON pointer of the place. The
/// building is the library's own (what json::parse builds with), so the document is the same.
class CheckedBuilder final {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<json>;
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  // The false tells the DOM builder not to throw on errors.
  explicit CheckedBuilder(json& out) : dom_(out, false) {}

  std::string error;

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool b) { return Value() && dom_.boolean(b); }
  bool number_integer(number_integer_t n) { return Value() && dom_.number_integer(n); }
  bool number_unsigned(number_unsigned_t n) { return Value() && dom_.number_unsigned(n); }
  bool number_float(number_float_t n, const string_t& s) { return Value() && dom_.number_float(n, s); }
  bool string(string_t& s) { return Value() && dom_.string(s); }
  bool binary(binary_t& b) { return Value() && dom_.binary(b); }
  bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
  bool key(string_t& k) {
    // Remembered until the next key, so an error in the value that follows can name it.
    frames_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() { return Close() && dom_.end_object(); }
  bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
  bool end_array() { return Close() && dom_.end_array(); }
  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
    // 406 is the number that overflows a double; the others are syntax errors.
    if (e.id == 406)
      error = Where() + "the number " + token + " does not fit a double";
    else
      error = std::string("not valid JSON: ") + e.what();
    return false;
  }

 private:
  struct Frame {
    bool array;
    std::size_t index = 0;
    std::string key;
  };

  std::string Pointer() const {
    std::string p;
    for (const Frame& f : frames_) p = f.array ? ValueCodec::Child(p, f.index) : ValueCodec::Child(p, f.key);
    return p;
  }
  std::string Where() const {
    std::string p = Pointer();
    return p.empty() ? std::string() : p + ": ";
  }
  // In an array, index counts the finished elements, which makes it the index of the one being
  // read. In [1, {"a": 1e999}] the 1 raises it to 1, so the overflow is reported at "/1/a".
  bool Value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  bool Open(bool array) {
    // Tested before the push, so exactly kMaxDepth containers may be open at once. The frames
    // still describe the place of the refused one.
    if (frames_.size() >= static_cast<std::size_t>(JsonText::kMaxDepth)) {
      error = Where() + "nests deeper than " + std::to_string(JsonText::kMaxDepth) + " levels";
      return false;
    }
    frames_.push_back({array, 0, {}});
    return true;
  }
  bool Close() {
    // The pop comes first, so that the finished container is counted in the one around it. Open
    // does not count it, or errors inside would name the next index.
    frames_.pop_back();
    return Value();
  }

  Dom dom_;
  // The open containers, outermost first; the size is the current depth.
  std::vector<Frame> frames_;
};
}  // namespace

bool JsonText::Parse(std::string_view text, json& out, std::string& error) {
  // Built apart and moved out only on success, so a failed parse leaves the caller's document as
  // it was.
  json built;
  CheckedBuilder builder(built);
  try {
    if (!json::sax_parse(text, &builder)) {
      error = builder.error.empty() ? "not valid JSON" : builder.error;
      return false;
    }
  } catch (const json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  out = std::move(built);
  return true;
}

bool JsonText::ReadFile(const std::filesystem::path& file, json& out, std::string& error) {
  std::string text;
  return ReadText(file, text, error) && Parse(text, out, error);
}

bool JsonText::ReadText(const std::filesystem::path& file, std::string& out, std::string& error) {
  std::error_code ec;
  // The overload with an error code does not throw for a missing file, and the size is checked
  // before any content is read into memory.
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot open the file (" + ec.message() + ")";
    return false;
  }
  if (size > kMaxFileBytes) {
    error = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  out = std::move(buffer).str();
  return true;
}
