#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioModule.h"
#include "game/audio/AudioCollection.h"

/// The sounds of a test scene over content without sound definitions: silent clips under the
/// given names, known to the run's sound collection as a sound scene would make them, and the
/// keys the game asked for since the last look.
struct SoundProbe {
  /// Call once the engine runs (its audio module holds the clips).
  static void Provide(const std::vector<std::string>& clipNames) {
    AudioClips* clips = AudioClips::Current();
    if (!clips) return;
    for (const std::string& name : clipNames) {
      clips->Add(std::make_shared<AudioClip>(name, 1, std::vector<std::int16_t>(64, 0)));
      AudioCollection::MergeSoundLoopStatic(name);
    }
  }
  /// Keys of the sounds asked for since the last call, in order.
  static std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    if (AudioModule* audio = AudioModule::Current())
      for (auto& entry : audio->log().Take()) keys.push_back(entry.key);
    return keys;
  }
  static int Count(const std::vector<std::string>& keys, const std::string& key) {
    int n = 0;
    for (auto& k : keys) n += k == key ? 1 : 0;
    return n;
  }
};
