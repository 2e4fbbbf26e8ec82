/*
 * Checks content files with the same readers the game loads them with, and gathers error lines and
 * warnings. Check expands the paths into files and sends each through CheckFile, which picks the
 * check by the name of the folder the file lies in. Scenes and prefabs go through SceneLoader,
 * which calls back into CheckName for sprite and clip names. A scene without errors is then built
 * and passed to the content rules, the source of the warnings.
 */
#include "engine/app/ContentChecker.h"

#include <algorithm>

#include "engine/app/ContentRules.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/BuildList.h"
#include "engine/core/ContentName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SettingsFiles.h"

namespace {
// A missing or unreadable folder gives an error code and not an exception, and the walk then ends
// with what it has found so far. Sorting makes the report's order independent of the file system.
std::vector<std::filesystem::path> JsonFilesUnder(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

// Just the innermost folder counts: "scenes/a.json" gives "scenes", but "scenes/extra/a.json"
// gives "extra".
std::string Folder(const std::filesystem::path& file) { return file.parent_path().filename().string(); }
}  // namespace

// The clip names are read once here, so a checker does not notice sound files changed after it was
// made. Definitions without a text name are left out.
ContentChecker::ContentChecker(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
  std::vector<std::string> ignored;  // the sound files report their own errors when checked
  for (auto& d : SoundLibrary::Definitions(contentDir_ / "sounds", ignored))
    if (d.json.is_object() && d.json.contains("name") && d.json["name"].is_string())
      clipNames_.insert(d.json["name"].get<std::string>());
}

void ContentChecker::CheckBuildList(std::vector<std::string>& errors) {
  BuildList list;
  std::string error;
  if (!list.Load(contentDir_, error)) {
    errors.push_back(error);
    return;
  }
  std::error_code ec;
  // The number in the message is the entry's zero-based position, as in a JSON pointer: a missing
  // third scene is reported at /scenes/2.
  for (int i = 0; i < list.count(); ++i)
    if (!std::filesystem::is_regular_file(*list.FileOf(i), ec))
      errors.push_back((contentDir_ / "settings" / "build.json").string() + ": /scenes/" + std::to_string(i) +
                       ": no file " + list.FileOf(i)->string());
}

void ContentChecker::CheckSettings(const std::filesystem::path& file, std::vector<std::string>& errors) {
  std::string name = file.filename().string();
  if (name == "build.json") {
    CheckBuildList(errors);
    return;
  }
  // A settings file that nothing reads is a mistake too (a misspelt name is silently ignored).
  const SettingsFiles::Reader* reader = SettingsFiles::Find(name);
  if (!reader) {
    errors.push_back(file.string() + ": no part of the game reads this settings file");
    return;
  }
  (*reader)(file, errors);
}

void ContentChecker::CheckSounds(const std::filesystem::path& file, std::vector<std::string>& errors) {
  // The folder as the game reads it, narrowed to this file: every definition must read, and a clip
  // name given by an earlier definition is an error (the game keeps the first).
  std::vector<std::string> found;
  // Holds the names of the whole folder, not just of this file, so that clashes between files are
  // found.
  std::set<std::string> names;
  for (auto& d : SoundLibrary::Definitions(file.parent_path(), found)) {
    std::error_code ec;
    // Compares the files themselves, so a relative and an absolute path to one file match.
    bool here = std::filesystem::equivalent(d.file, file, ec);
    try {
      SynthScore score = Synthesizer::Read(d.json, d.pointer);
      // The insert must stay ahead of the test for this file, since names from the other files
      // have to be remembered too. If a.json and b.json both define "hit" and a.json is listed
      // first, only the check of b.json reports it.
      if (!names.insert(score.name).second && here)
        errors.push_back(file.string() + ": " + d.pointer + "/name: a clip named \"" + score.name +
                         "\" exists already");
    } catch (const std::exception& e) {
      if (here) errors.push_back(file.string() + ": " + e.what());
    }
  }
  // The folder was read as a whole, so errors of other files are in the list as well. Keeping
  // those that start with this path and a colon stops them from being repeated for each file
  // checked.
  for (auto& e : found)
    if (e.rfind(file.string() + ":", 0) == 0) errors.push_back(e);
}

// An empty name passes, as the field then names nothing. Every kind other than SoundClip is
// treated as a sprite, so "ball" needs sprites/ball.svg. The name is tested before it becomes part
// of a path.
std::string ContentChecker::CheckName(FieldNames kind, const std::string& name) {
  if (name.empty()) return {};
  if (kind == FieldNames::SoundClip)
    return clipNames_.contains(name) ? std::string() : "no sound clip named \"" + name + "\" in sounds/";
  if (!ContentName::IsSafe(name)) return "a sprite name is a file name under sprites/, got \"" + name + "\"";
  std::error_code ec;
  if (std::filesystem::is_regular_file(contentDir_ / "sprites" / (name + ".svg"), ec)) return {};
  return "no sprite \"" + name + "\" (sprites/" + name + ".svg)";
}

void ContentChecker::CheckFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
  std::string folder = Folder(file);
  if (folder == "settings") return CheckSettings(file, errors);
  if (folder == "sounds") return CheckSounds(file, errors);
  SceneLoader loader(contentDir_);
  loader.SetNameCheck([this](FieldNames kind, const std::string& name) { return CheckName(kind, name); });
  std::vector<std::string> found;
  bool clean = loader.Check(file, found);
  errors.insert(errors.end(), found.begin(), found.end());
  // The rules need a scene that builds, so one with errors is not passed on. Prefabs are not
  // scenes and are left out.
  if (clean && file.parent_path().filename() != "prefabs") ApplyRules(file);
}

void ContentChecker::ApplyRules(const std::filesystem::path& file) {
  SceneLoader loader(contentDir_);
  Scene scene(file.stem().string());
  std::vector<std::unique_ptr<GameObject>> roots;
  // These errors are dropped: the file has just passed the loader's own check, and a build that
  // still fails merely skips the rules.
  std::vector<std::string> errors;
  if (!loader.Build(file, scene, roots, errors)) return;
  for (auto& root : roots) scene.AddRoot(std::move(root));
  BuildList buildList;
  std::string error;
  buildList.Load(contentDir_, error);
  scene.buildIndex = buildList.IndexOf(file);
  std::error_code ec;
  // Messages show the path from the content folder's parent, such as content/scenes/a.json. A file
  // outside that parent would begin with "..", so it keeps the path it was given by.
  auto shown = std::filesystem::relative(file, contentDir_.parent_path(), ec);
  const std::string name = (ec || shown.empty() || shown.native().rfind("..", 0) == 0) ? file.string() : shown.string();
  ContentRules::Run({scene, name, buildList}, warnings_);
}

// The count covers the files that were looked at, with or without errors. A path that does not
// exist adds an error but is not counted. A file named directly is checked whatever its extension,
// while folders yield only .json files.
std::vector<std::string> ContentChecker::Check(const std::vector<std::filesystem::path>& paths, int& filesChecked) {
  std::vector<std::string> errors;
  warnings_.clear();
  std::vector<std::filesystem::path> files;
  if (paths.empty()) {
    for (const char* sub : {"settings", "scenes", "prefabs", "sounds"})
      for (auto& f : JsonFilesUnder(contentDir_ / sub)) files.push_back(f);
  } else {
    for (auto& p : paths) {
      std::error_code ec;
      if (std::filesystem::is_directory(p, ec)) {
        for (auto& f : JsonFilesUnder(p)) files.push_back(f);
      } else if (std::filesystem::exists(p, ec)) {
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
