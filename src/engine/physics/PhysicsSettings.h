#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"

/// The physics settings file (content/settings/physics.json): gravity, layer names and the pairs of
/// layers that do not collide.
struct PhysicsSettings {
  Vec2 gravity{0.f, -9.81f};
  /// Names of layers beyond the three built-in ones, by number.
  std::vector<std::pair<int, std::string>> layerNames;
  /// Bit j of ignore[i]: layers i and j do not collide (kept symmetric).
  std::array<std::uint32_t, 32> ignore{};

  /// Reads the file; a missing file gives the defaults. Errors name the file and the JSON pointer
  /// and leave the defaults for the broken entries.
  static PhysicsSettings Load(const std::filesystem::path& file, std::vector<std::string>& errors);
  void SetIgnore(int a, int b, bool ignore);
};
