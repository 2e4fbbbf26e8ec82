#include "engine/core/BuildList.h"

#include <fstream>
#include <nlohmann/json.hpp>

bool BuildList::Load(const std::filesystem::path& contentDir, std::string& error) {
  contentDir_ = contentDir;
  scenes_.clear();
  std::filesystem::path file = contentDir / "settings" / "build.json";
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot open the build list";
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    error = file.string() + ": expected {\"scenes\": [\"scenes/NAME.json\", ...]}";
    return false;
  }
  for (auto& s : j["scenes"]) {
    if (!s.is_string()) {
      error = file.string() + ": /scenes: every entry must be a file name";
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
  if (asPath.extension() == ".json") {
    if (std::filesystem::exists(asPath)) return asPath;
    if (std::filesystem::exists(contentDir_ / asPath)) return contentDir_ / asPath;
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::path dir = contentDir_ / "scenes";
  // The usual case: the file is named after its scene.
  if (std::filesystem::exists(dir / (nameOrPath + ".json"), ec)) return dir / (nameOrPath + ".json");
  for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.value("scene", std::string()) == nameOrPath) return entry.path();
  }
  return std::nullopt;
}

int BuildList::IndexOf(const std::filesystem::path& file) const {
  std::error_code ec;
  for (int i = 0; i < count(); ++i)
    if (std::filesystem::equivalent(scenes_[i], file, ec)) return i;
  return -1;
}
