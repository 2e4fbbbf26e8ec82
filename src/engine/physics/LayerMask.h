#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

/// Bit masks of physics layers (bit n for layer n), from layer names.
class LayerMask final {
 public:
  /// The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  /// The layer's number, or -1 when no layer has the name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
};
