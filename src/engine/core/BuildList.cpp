/*
 * Reads the ordered scene list and finds scene files by index, name or path. An entry's position
 * in the JSON array is its build index. Lookup by name searches the disk under the content folder
 * instead of the list, so it also finds scenes that are not listed.
 */
#include "engine/core/BuildList.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentName.h"
#include "engine/core/JsonText.h"

bool BuildList::Load(const std::filesystem::path& contentDir, std::string& error) {
  contentDir_ = contentDir;
  scenes_.clear();
  std::filesystem::path file = contentDir / "settings" / "build.json";
  nlohmann::json j;
  std::string why;
  if (!JsonText::ReadFile(file, j, why)) {
    // rfind at position 0 is a prefix test: a failure to open gets a shorter text, other reasons
    // pass through.
    error = file.string() + ": " + (why.rfind("cannot open", 0) == 0 ? "cannot open the build list" : why);
    return false;
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    error = file.string() + ": expected {\"scenes\": [\"scenes/NAME.json\", ...]}";
    return false;
  }
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const nlohmann::json& s = j["scenes"][i];
    // Scenes are files of the content folder, named as sprites and prefabs are.
    if (!s.is_string() || !ContentName::IsSafe(s.get<std::string>())) {
      error = file.string() + ": /scenes/" + std::to_string(i) + ": expected a file name under the content folder";
      // One bad entry empties the whole list, so a failed load never leaves part of it.
      scenes_.clear();
      return false;
    }
    scenes_.push_back(contentDir / s.get<std::string>());
  }
  return true;
}

std::optional<std::filesystem::path> BuildList::FileOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= count()) return std::nullopt;
  return scenes_[buildIndex];
}

std::optional<std::filesystem::path> BuildList::FileOf(const std::string& nameOrPath) const {
  std::filesystem::path asPath(nameOrPath);
  std::error_code ec;
  if (asPath.extension() == ".json") {
    // A relative path is tried from the working directory first, then under the content folder.
    if (std::filesystem::exists(asPath, ec)) return asPath;
    if (std::filesystem::exists(contentDir_ / asPath, ec)) return contentDir_ / asPath;
    return std::nullopt;
  }
  std::filesystem::path dir = contentDir_ / "scenes";
  // The usual case: the file is named after its scene.
  if (std::filesystem::exists(dir / (nameOrPath + ".json"), ec)) return dir / (nameOrPath + ".json");
  // Otherwise scene files are opened in turn until one's "scene" value matches; those that cannot
  // be read are passed over.
  for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    nlohmann::json j;
    std::string error;
    if (JsonText::ReadFile(entry.path(), j, error) && j.is_object() && j.contains("scene") && j["scene"] == nameOrPath)
      return entry.path();
  }
  return std::nullopt;
}

int BuildList::IndexOf(const std::filesystem::path& file) const {
  std::error_code ec;
  // Compares the files on disk and not the spelling, so different paths to one file match.
  for (int i = 0; i < count(); ++i)
    if (std::filesystem::equivalent(scenes_[i], file, ec)) return i;
  return -1;
}
