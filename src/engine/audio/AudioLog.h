#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

/// One request to play a clip: once, in a loop or as music (music is a loop).
struct AudioLogEntry {
  /// The key the clip's name begins with ("find" for "find.v1"), case as in the name.
  std::string key;
  std::string clip;
  bool loop = false;
  /// Scaled game time of the request, in seconds.
  float time = 0.f;
};

/// What was asked to sound, kept whether or not a device plays it, so that headless runs and tests
/// can tell which keys sounded when.
class AudioLog final {
 public:
  /// Entries kept while nobody takes them; the oldest go first beyond this.
  static constexpr std::size_t kMaxEntries = 4096;

  void Record(std::string_view clipName, bool loop, float time);
  /// The entries since the last call, oldest first.
  std::vector<AudioLogEntry> Take();
  const std::vector<AudioLogEntry>& entries() const { return entries_; }

  /// The clip name up to the first delimiter (space, ",", ".", ":" or tab), case kept.
  static std::string KeyOf(std::string_view clipName);
  /// [{"key": …, "clip": …, "loop": …, "time": …}, …]
  static nlohmann::json ToJson(const std::vector<AudioLogEntry>& entries);

 private:
  std::vector<AudioLogEntry> entries_;
};
