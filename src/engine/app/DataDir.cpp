/*
 * Picks the data folder from the first source that is set and not empty.
 */
#include "engine/app/DataDir.h"

#include <cstdlib>

std::filesystem::path DataDir::Resolve(const std::filesystem::path& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("HOLESHOT_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "holeshot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "holeshot";
  // Without even HOME, the folder depends on where the program was started.
  return std::filesystem::current_path() / "holeshot-data";
}
