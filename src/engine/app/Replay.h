#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/ReplayEvent.h"

/// A recorded run of the game: where and how it started, the real duration of every frame and
/// everything it received between frames. Played back from the same start, the game goes through
/// the same states (docs/replays.md).
class Replay final {
 public:
  /// The version of the file format this build writes and reads.
  static constexpr int kFormat = 1;
  /// The seed of a run that was given none.
  static constexpr std::uint32_t kDefaultSeed = 5489u;

  /// The game's version that recorded it.
  std::string game;
  /// ContentHash of the content folder it was recorded with.
  std::string content;
  std::uint32_t seed = kDefaultSeed;
  /// The locale the desktop asked for (it decides the language when none is saved).
  std::string language;
  /// The drawing area at the start, pixels.
  int width = 540, height = 960;
  /// The first scene (a Load event of frame 1).
  ReplayEvent start;
  /// The saved values at the start, by key (ints, floats and texts).
  nlohmann::json store = nlohmann::json::object();
  /// The real duration of each frame, seconds.
  std::vector<float> frameTimes;
  /// Everything received between frames, in frame order.
  std::vector<ReplayEvent> events;
  /// The outcome line the run ended with, as the recording printed it; null when not known.
  nlohmann::json outcome;

  int frames() const { return static_cast<int>(frameTimes.size()); }
  /// The start scene as a text ("index 3" or the scene's name).
  std::string StartName() const;

  /// The file's text: the header one field a line, then one event a line.
  std::string Dump() const;
  /// Reads a replay; false with an error that names the line and the field at fault.
  static bool Parse(std::string_view text, Replay& out, std::string& error);
  bool Save(const std::filesystem::path& file, std::string& error) const;
  static bool Load(const std::filesystem::path& file, Replay& out, std::string& error);
};
