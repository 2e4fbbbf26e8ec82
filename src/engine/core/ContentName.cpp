/*
 * Checks a content name part by part between slashes, then character by character.
 */
#include "engine/core/ContentName.h"

bool ContentName::IsSafe(std::string_view name) {
  if (name.empty() || name.size() > kMaxLength || name.front() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == ".." || part.size() > kMaxPart) return false;
    start = end + 1;
  }
  // The cast keeps UTF-8 bytes, negative where char is signed, from passing as control characters.
  for (char c : name)
    if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}
