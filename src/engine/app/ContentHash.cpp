/*
 * Folds the relative path and bytes of each content file into one 64-bit hash, which replays use
 * to notice changed content. The paths are sorted first because directory order is unspecified.
 */
#include "engine/app/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

// Passing the last result as h continues the hash: "a" and then "b" gives the same as "ab".
std::uint64_t ContentHash::Fnv1a(std::string_view bytes, std::uint64_t h) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string ContentHash::Text(std::uint64_t h) {
  char text[32];
  std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string ContentHash::Of(const std::filesystem::path& contentDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string relative = fs::relative(it->path(), contentDir, ec).generic_string();
    if (it->is_directory() && relative == "solutions") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files.push_back(relative);
  }
  std::sort(files.begin(), files.end());
  std::uint64_t h = kFnvBasis;
  for (const std::string& relative : files) {
    std::ifstream in(contentDir / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    h = Fnv1a(relative, h);
    // The zero byte marks where the path ends; without it, path "ab" with content "c" would hash
    // like "a" with "bc".
    h = Fnv1a(std::string_view("\0", 1), h);
    h = Fnv1a(bytes.str(), h);
    h = Fnv1a(std::string_view("\0", 1), h);
  }
  return Text(h);
}
