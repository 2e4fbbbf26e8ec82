/*
 * Holds the one process-wide list of layer names, in which a name's index is its depth from the
 * back. Load replaces the list from a settings file, while Read parses and checks a file without
 * touching the list. That split lets the settings registry check the same file with no effect on
 * the running layers. Lookups go through OrderOf, which relies on "Default" being in the list.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsFiles.h"

namespace {
const std::vector<std::string> kBuiltIn = {"Background",  "Default", "Trees and grass",
                                           "GameObjects", "Effects", "Foreground"};
}

std::vector<std::string>& SortingLayers::Names() {
  static std::vector<std::string> names = kBuiltIn;
  return names;
}

void SortingLayers::Reset() { Names() = kBuiltIn; }

const std::vector<std::string>& SortingLayers::names() { return Names(); }

void SortingLayers::Load(const std::filesystem::path& file) {
  // Resetting first means a broken file leaves the built-in layers, not those of an earlier Load.
  Reset();
  std::vector<std::string> errors;
  if (auto names = Read(file, errors)) Names() = std::move(*names);
  for (auto& e : errors) Log::Error(e);
}

std::optional<std::vector<std::string>> SortingLayers::Read(const std::filesystem::path& file,
                                                            std::vector<std::string>& errors) {
  std::error_code ec;
  // With the error code, exists does not throw; a path that cannot be examined counts as missing.
  if (!std::filesystem::exists(file, ec)) return kBuiltIn;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<std::string>> {
    errors.push_back(file.string() + ": " + why + "; using the built-in sorting layers");
    return std::nullopt;
  };
  nlohmann::json json;
  std::string error;
  if (!JsonText::ReadFile(file, json, error)) return fail(error);
  if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array())
    return fail("/layers: expected a list");
  std::vector<std::string> names;
  for (std::size_t i = 0; i < json["layers"].size(); ++i) {
    auto& entry = json["layers"][i];
    if (!entry.is_string()) return fail("/layers/" + std::to_string(i) + ": expected a text");
    // A name listed twice would have two positions, and lookups would find just the first.
    if (std::find(names.begin(), names.end(), entry.get<std::string>()) != names.end())
      return fail("/layers/" + std::to_string(i) + ": the layer is listed twice");
    names.push_back(entry.get<std::string>());
  }
  // OrderOf falls back to this name; this check also rejects an empty list.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) return fail("/layers: \"Default\" is missing");
  return names;
}

namespace {
const bool registered = SettingsFiles::Add(
    "sorting.json",
    [](const std::filesystem::path& file, std::vector<std::string>& errors) { SortingLayers::Read(file, errors); });
}  // namespace

int SortingLayers::OrderOf(std::string_view name) {
  auto& n = Names();
  auto it = std::find(n.begin(), n.end(), name);
  // With the built-in list "Effects" gives 4, and a misspelt "Efects" gives 1, the place of
  // "Default".
  if (it == n.end()) it = std::find(n.begin(), n.end(), "Default");
  return static_cast<int>(it - n.begin());
}

bool SortingLayers::Exists(std::string_view name) {
  auto& n = Names();
  return std::find(n.begin(), n.end(), name) != n.end();
}
