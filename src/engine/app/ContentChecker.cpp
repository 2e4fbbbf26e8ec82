#include "engine/app/ContentChecker.h"

#include <algorithm>

#include "engine/app/ContentRules.h"
#include "engine/core/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace {
std::vector<std::filesystem::path> JsonFilesUnder(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

void ContentChecker::CheckBuildList(std::vector<std::string>& errors) {
  BuildList list;
  std::string error;
  if (!list.Load(contentDir_, error)) {
    errors.push_back(error);
    return;
  }
  for (int i = 0; i < list.count(); ++i)
    if (!std::filesystem::exists(*list.FileOf(i)))
      errors.push_back((contentDir_ / "settings" / "build.json").string() + ": /scenes/" + std::to_string(i) +
                       ": no file " + list.FileOf(i)->string());
}

void ContentChecker::CheckFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
  // Settings files have formats of their own, read by the modules that own them.
  if (file.parent_path().filename() == "settings" || file.parent_path().filename() == "sounds") return;
  SceneLoader loader(contentDir_);
  std::vector<std::string> found;
  bool clean = loader.Check(file, found);
  errors.insert(errors.end(), found.begin(), found.end());
  if (clean && file.parent_path().filename() != "prefabs") ApplyRules(file);
}

void ContentChecker::ApplyRules(const std::filesystem::path& file) {
  SceneLoader loader(contentDir_);
  Scene scene(file.stem().string());
  std::vector<std::unique_ptr<GameObject>> roots;
  std::vector<std::string> errors;
  if (!loader.Build(file, scene, roots, errors)) return;
  for (auto& root : roots) scene.AddRoot(std::move(root));
  BuildList buildList;
  std::string error;
  buildList.Load(contentDir_, error);
  scene.buildIndex = buildList.IndexOf(file);
  std::error_code ec;
  auto shown = std::filesystem::relative(file, contentDir_.parent_path(), ec);
  const std::string name = (ec || shown.empty() || shown.native().rfind("..", 0) == 0) ? file.string() : shown.string();
  ContentRules::Run({scene, name, buildList}, warnings_);
}

std::vector<std::string> ContentChecker::Check(const std::vector<std::filesystem::path>& paths, int& filesChecked) {
  std::vector<std::string> errors;
  warnings_.clear();
  std::vector<std::filesystem::path> files;
  if (paths.empty()) {
    CheckBuildList(errors);
    for (const char* sub : {"scenes", "prefabs"})
      for (auto& f : JsonFilesUnder(contentDir_ / sub)) files.push_back(f);
  } else {
    for (auto& p : paths) {
      if (std::filesystem::is_directory(p)) {
        for (auto& f : JsonFilesUnder(p)) files.push_back(f);
      } else if (std::filesystem::exists(p)) {
        files.push_back(p);
      } else {
        errors.push_back(p.string() + ": no such file");
      }
    }
  }
  for (auto& f : files) CheckFile(f, errors);
  filesChecked = static_cast<int>(files.size());
  return errors;
}
