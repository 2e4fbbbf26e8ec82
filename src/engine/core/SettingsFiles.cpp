/*
 * Keeps the settings-file readers in one map by file name; a later Add under the same name
 * replaces the earlier reader.
 */
#include "engine/core/SettingsFiles.h"

#include <map>

namespace {
std::map<std::string, SettingsFiles::Reader>& Readers() {
  // Built on first use, so Add works during static initialisation.
  static std::map<std::string, SettingsFiles::Reader> readers;
  return readers;
}
}  // namespace

bool SettingsFiles::Add(std::string fileName, Reader reader) {
  Readers()[std::move(fileName)] = std::move(reader);
  return true;
}

const SettingsFiles::Reader* SettingsFiles::Find(const std::string& fileName) {
  auto it = Readers().find(fileName);
  return it == Readers().end() ? nullptr : &it->second;
}
