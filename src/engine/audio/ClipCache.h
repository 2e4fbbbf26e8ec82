#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

/// Rendered clips by the hash of their definition: once per run in memory, and between runs in a
/// folder on disk (when one is given), so that start-up does not render the whole set every time.
class ClipCache final {
 public:
  /// dir empty: memory only.
  explicit ClipCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  /// The clip of a definition; throws SynthError for a definition that cannot be rendered.
  std::shared_ptr<const AudioClip> Get(const nlohmann::json& definition, const std::string& pointer);
  /// One definition of many, and where it was found (for the errors).
  struct Request {
    const nlohmann::json* definition;
    std::string pointer;
  };
  /// The clip of a request, or why it has none (SynthError's text).
  struct Outcome {
    std::shared_ptr<const AudioClip> clip;
    std::string error;
  };
  /// The clips of many definitions, in their order, each the very clip Get gives: those in memory
  /// at once, the others read from the folder or rendered on up to `threads` threads at a time.
  /// Only the calling thread logs or touches the clips kept in memory.
  std::vector<Outcome> GetAll(const std::vector<Request>& requests, unsigned threads);
  /// Hash of the definition and of the renderer's version.
  static std::uint64_t KeyOf(const nlohmann::json& definition);
  /// The file a definition is kept in, empty without a folder.
  std::filesystem::path FileOf(std::uint64_t key) const;
  /// Forgets the clips kept in memory (tests and benchmarks).
  static void ClearMemory();

 private:
  /// A clip not in memory: from the folder, else rendered and written there. Safe on any thread
  /// for distinct keys; what would be logged is added to warnings instead.
  std::shared_ptr<const AudioClip> Produce(std::uint64_t key, const nlohmann::json& definition,
                                           const std::string& pointer, std::vector<std::string>& warnings) const;
  std::shared_ptr<const AudioClip> ReadFile(std::uint64_t key, const std::string& name,
                                            std::vector<std::string>& warnings) const;
  void WriteFile(std::uint64_t key, const AudioClip& clip, std::vector<std::string>& warnings) const;

  std::filesystem::path dir_;
};
