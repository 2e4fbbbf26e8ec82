/*
 * Writes a chain of places as text: AppendTo recurses to the outermost parent before adding its
 * own token, so a root of "", the key "a/b" and the index 3 give "/a~1b/3".
 */
#include "engine/core/JsonPointer.h"

std::string JsonPointer::str() const {
  std::string out;
  AppendTo(out);
  return out;
}

void JsonPointer::AppendTo(std::string& out) const {
  if (parent_) parent_->AppendTo(out);
  switch (kind_) {
    case Kind::Written:
      out += text_;
      return;
    case Kind::Index:
      out += '/';
      out += std::to_string(index_);
      return;
    case Kind::Key:
      out += '/';
      AppendEscaped(out, text_);
      return;
  }
}

void JsonPointer::AppendEscaped(std::string& out, std::string_view key) {
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
}
