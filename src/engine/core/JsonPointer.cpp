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
      for (char c : text_) {
        if (c == '~')
          out += "~0";
        else if (c == '/')
          out += "~1";
        else
          out += c;
      }
      return;
  }
}
