#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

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
  Reset();
  std::ifstream in(file);
  if (!in) return;
  auto fail = [&](const std::string& why) {
    Log::Error(file.string() + ": " + why + "; using the built-in sorting layers");
  };
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) return fail("not valid JSON");
  if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array())
    return fail("/layers: expected a list");
  std::vector<std::string> names;
  for (std::size_t i = 0; i < json["layers"].size(); ++i) {
    auto& entry = json["layers"][i];
    if (!entry.is_string()) return fail("/layers/" + std::to_string(i) + ": expected a text");
    if (std::find(names.begin(), names.end(), entry.get<std::string>()) != names.end())
      return fail("/layers/" + std::to_string(i) + ": the layer is listed twice");
    names.push_back(entry.get<std::string>());
  }
  if (std::find(names.begin(), names.end(), "Default") == names.end()) return fail("/layers: \"Default\" is missing");
  Names() = std::move(names);
}

int SortingLayers::OrderOf(std::string_view name) {
  auto& n = Names();
  auto it = std::find(n.begin(), n.end(), name);
  if (it == n.end()) it = std::find(n.begin(), n.end(), "Default");
  return static_cast<int>(it - n.begin());
}

bool SortingLayers::Exists(std::string_view name) {
  auto& n = Names();
  return std::find(n.begin(), n.end(), name) != n.end();
}
