#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

/// The clips of the running game by full name. Clips stay for the whole run once added.
class AudioClips final {
 public:
  /// Adds a clip; false (and the first one kept) when a clip of that name exists already.
  bool Add(std::shared_ptr<const AudioClip> clip);
  /// The clip of that full name, or null.
  std::shared_ptr<const AudioClip> Find(std::string_view name) const;
  /// Every full name, sorted.
  std::vector<std::string> Names() const;
  std::size_t count() const { return clips_.size(); }

  /// The clips of the running audio module, or null when no audio module is installed.
  static AudioClips* Current();

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};
