/*
 * Keeps a list of reset functions under class names, filled by Join and run by ResetAll when a new
 * run starts.
 */
#include "engine/core/RunStatics.h"

#include <algorithm>
#include <utility>

namespace {
struct Member {
  std::string name;
  RunStatics::ResetFunction reset;
};

// A function-local list: classes join during static initialisation, in any order of files.
std::vector<Member>& Members() {
  static std::vector<Member> members;
  return members;
}
}  // namespace

bool RunStatics::Join(std::string name, ResetFunction reset) {
  auto& members = Members();
  bool known = std::any_of(members.begin(), members.end(), [&](const Member& m) { return m.name == name; });
  // A repeated name or a null function is ignored, so ResetAll can call what it finds without a
  // test.
  if (!known && reset) members.push_back({std::move(name), reset});
  // Gives the joining macro a value to initialise its static with.
  return true;
}

void RunStatics::ResetAll() {
  for (const Member& m : Members()) m.reset();
}

std::vector<std::string> RunStatics::Names() {
  std::vector<std::string> names;
  for (const Member& m : Members()) names.push_back(m.name);
  return names;
}
