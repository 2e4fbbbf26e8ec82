#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

/// Names of the 32 physics layers (0 Default, 1 TransparentFX, 2 Ignore Raycast, the game's own).
class LayerNames final {
 public:
  static void Set(int layer, std::string name);
  static std::optional<int> NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  static void Reset();

 private:
  static std::array<std::string, 32>& Names();
};
