/*
 * Keeps one process-wide table of 32 layer names, preset with three, and finds a layer by linear
 * search.
 */
#include "engine/core/LayerNames.h"

std::array<std::string, 32>& LayerNames::Names() {
  static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast"};
  return names;
}

void LayerNames::Set(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

std::optional<int> LayerNames::NameToLayer(std::string_view name) {
  auto& n = Names();
  // Unnamed layers hold empty strings, so an empty name finds nothing; among duplicates the lowest
  // layer wins.
  for (int i = 0; i < 32; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return std::nullopt;
}

const std::string& LayerNames::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

void LayerNames::Reset() { Names() = {"Default", "TransparentFX", "Ignore Raycast"}; }
