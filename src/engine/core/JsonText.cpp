#include "engine/core/JsonText.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/ValueCodec.h"

using nlohmann::json;

namespace {
/// A first pass over the text that builds nothing: it stops at the first value nested too deep or
/// number out of range, and knows the JSON pointer of the place.
class LimitCheck final : public nlohmann::json_sax<json> {
 public:
  std::string error;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& k) override {
    frames_.back().key = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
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
  bool Value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  bool Open(bool array) {
    if (frames_.size() >= static_cast<std::size_t>(JsonText::kMaxDepth)) {
      error = Where() + "nests deeper than " + std::to_string(JsonText::kMaxDepth) + " levels";
      return false;
    }
    frames_.push_back({array, 0, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return Value();
  }

  std::vector<Frame> frames_;
};
}  // namespace

bool JsonText::Parse(std::string_view text, json& out, std::string& error) {
  LimitCheck check;
  try {
    if (!json::sax_parse(text, &check)) {
      error = check.error.empty() ? "not valid JSON" : check.error;
      return false;
    }
    out = json::parse(text);
  } catch (const json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  return true;
}

bool JsonText::ReadFile(const std::filesystem::path& file, json& out, std::string& error) {
  std::error_code ec;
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
  return Parse(buffer.str(), out, error);
}
