/*
 * Collects play requests in order until Take hands them over and leaves the log empty.
 */
#include "engine/audio/AudioLog.h"

#include <nlohmann/json.hpp>

void AudioLog::Record(std::string_view clipName, bool loop, float time) {
  // Makes room before adding, so the list never exceeds kMaxEntries.
  if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
  entries_.push_back({KeyOf(clipName), std::string(clipName), loop, time});
}

std::vector<AudioLogEntry> AudioLog::Take() {
  std::vector<AudioLogEntry> taken;
  taken.swap(entries_);
  return taken;
}

std::string AudioLog::KeyOf(std::string_view clipName) {
  // With no delimiter the search gives npos and substr keeps the whole name; a leading delimiter
  // gives an empty key.
  return std::string(clipName.substr(0, clipName.find_first_of(" ,.:\t")));
}

nlohmann::json AudioLog::ToJson(const std::vector<AudioLogEntry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (auto& e : entries) list.push_back({{"key", e.key}, {"clip", e.clip}, {"loop", e.loop}, {"time", e.time}});
  return list;
}
