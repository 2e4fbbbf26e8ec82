/*
 * Translates between layer names and numbers through LayerNames; names on layers 3 and 5 give the
 * mask 8 | 32 = 40.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/LayerNames.h"

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names)
    if (auto layer = LayerNames::NameToLayer(n)) mask |= 1 << *layer;
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return LayerNames::NameToLayer(name).value_or(-1); }

std::string LayerMask::LayerToName(int layer) { return LayerNames::LayerToName(layer); }
