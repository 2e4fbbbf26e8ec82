#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <set>

#include "engine/audio/ClipCache.h"
#include "engine/core/JsonText.h"

using nlohmann::json;

namespace {
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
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
  ClipCache cache(cacheDir);
  std::vector<std::shared_ptr<const AudioClip>> clips;
  std::set<std::string> names;
  for (auto& d : Definitions(dir, errors)) {
    try {
      auto clip = cache.Get(d.json, d.pointer);
      if (!names.insert(clip->name()).second) {
        errors.push_back(d.file.string() + ": " + (d.pointer.empty() ? "/" : d.pointer) + "/name: a clip named \"" +
                         clip->name() + "\" exists already; the first is kept");
        continue;
      }
      clips.push_back(std::move(clip));
    } catch (const std::exception& e) {
      // SynthError names the JSON pointer; anything else is a fault of the reader, still not fatal.
      errors.push_back(d.file.string() + ": " + e.what());
    }
  }
  return clips;
}
