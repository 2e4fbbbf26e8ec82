#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/audio/AudioClip.h"

/// Rendered clips by the hash of their definition: once per run in memory, and between runs in a
/// folder on disk (when one is given), so that start-up does not render the whole set every time.
class ClipCache final {
 public:
  /// dir empty: memory only.
  explicit ClipCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  /// The clip of a definition; throws SynthError for a definition that cannot be rendered.
  std::shared_ptr<const AudioClip> Get(const nlohmann::json& definition, const std::string& pointer);
  /// Hash of the definition and of the renderer's version.
  static std::uint64_t KeyOf(const nlohmann::json& definition);
  /// The file a definition is kept in, empty without a folder.
  std::filesystem::path FileOf(std::uint64_t key) const;
  /// Forgets the clips kept in memory (tests and benchmarks).
  static void ClearMemory();

 private:
  std::shared_ptr<const AudioClip> ReadFile(std::uint64_t key, const std::string& name) const;
  void WriteFile(std::uint64_t key, const AudioClip& clip) const;

  std::filesystem::path dir_;
};
