/*
 * Turns a folder of JSON files into definitions, and those into rendered clips. Definitions lists
 * the files in order and splits each into entries that remember their file and JSON pointer. Load
 * passes the entries to ClipCache as one batch, then walks the outcomes by the same index, leaving
 * out failures and repeated names. Faults are appended to the caller's error list instead of
 * stopping the run, so one broken file does not cost the others.
 */
#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <set>
#include <thread>

#include "engine/audio/ClipCache.h"
#include "engine/core/JsonText.h"

using nlohmann::json;

namespace {
// Looks at the folder itself, not at subfolders. A folder that cannot be opened gives an empty
// list without an error.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  // Directory iteration has no set order; sorting makes the clip order, and which of two equal
  // names wins, the same on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

void ReadFile(const std::filesystem::path& file, std::vector<SoundLibrary::Definition>& out,
              std::vector<std::string>& errors) {
  json doc;
  std::string error;
  if (!JsonText::ReadFile(file, doc, error)) {
    errors.push_back(file.string() + ": " + error);
    return;
  }
  // A document without "clips", even one that is no object, goes on whole as one definition with
  // an empty pointer; its content is not judged here.
  if (!doc.is_object() || !doc.contains("clips")) {
    out.push_back({doc, file, ""});
    return;
  }
  if (!doc["clips"].is_array()) {
    errors.push_back(file.string() + ": /clips: expected a list of definitions");
    return;
  }
  for (std::size_t i = 0; i < doc["clips"].size(); ++i)
    out.push_back({doc["clips"][i], file, "/clips/" + std::to_string(i)});
}
}  // namespace

std::vector<SoundLibrary::Definition> SoundLibrary::Definitions(const std::filesystem::path& dir,
                                                                std::vector<std::string>& errors) {
  std::vector<Definition> defs;
  for (auto& file : JsonFiles(dir)) ReadFile(file, defs, errors);
  return defs;
}

std::vector<std::shared_ptr<const AudioClip>> SoundLibrary::Load(const std::filesystem::path& dir,
                                                                 const std::filesystem::path& cacheDir,
                                                                 std::vector<std::string>& errors) {
  std::vector<Definition> defs = Definitions(dir, errors);
  std::vector<ClipCache::Request> requests;
  // The requests point into defs, so defs must not grow or move until GetAll has returned.
  for (auto& d : defs) requests.push_back({&d.json, d.pointer});
  // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and turns
  // 16 into 4.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
  std::vector<ClipCache::Outcome> outcomes = ClipCache(cacheDir).GetAll(requests, threads);

  std::vector<std::shared_ptr<const AudioClip>> clips;
  std::set<std::string> names;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const Definition& d = defs[i];
    if (!outcomes[i].clip) {
      errors.push_back(d.file.string() + ": " + outcomes[i].error);
      continue;
    }
    const auto& clip = outcomes[i].clip;
    // insert reports false for a name already taken, so the earliest definition in file order
    // stays.
    if (!names.insert(clip->name()).second) {
      errors.push_back(d.file.string() + ": " + (d.pointer.empty() ? "/" : d.pointer) + "/name: a clip named \"" +
                       clip->name() + "\" exists already; the first is kept");
      continue;
    }
    clips.push_back(clip);
  }
  return clips;
}
