#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

/// The game's clips from the definitions of a sounds folder (every *.json, in name order; a file
/// holds one definition or {"clips": [definitions]}).
class SoundLibrary final {
 public:
  /// One definition and where it was found ("content/sounds/ui.json: /clips/2").
  struct Definition {
    nlohmann::json json;
    std::filesystem::path file;
    std::string pointer;
  };

  /// Clips rendered at the same time at start-up, at most (fewer on a machine with fewer cores).
  static constexpr unsigned kMaxThreads = 4;

  /// Every definition of the folder; unreadable files add an error naming the file and place.
  static std::vector<Definition> Definitions(const std::filesystem::path& dir, std::vector<std::string>& errors);
  /// Renders (or takes from the cache) every definition, several at a time; a broken one adds an
  /// error and is skipped. The clips and errors come in the definitions' order.
  static std::vector<std::shared_ptr<const AudioClip>> Load(const std::filesystem::path& dir,
                                                            const std::filesystem::path& cacheDir,
                                                            std::vector<std::string>& errors);
};
