/*
 * Keeps shared clips in a map sorted by full name and reaches the current module's collection
 * through AudioModule.
 */
#include "engine/audio/AudioClips.h"

#include "engine/audio/AudioModule.h"

bool AudioClips::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return false;
  // The key is a copy, made while clip still points at its object, before the pointer is moved
  // into the map.
  std::string name = clip->name();
  // emplace never overwrites, so a duplicate name reports false.
  return clips_.emplace(std::move(name), std::move(clip)).second;
}

std::shared_ptr<const AudioClip> AudioClips::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClips::Names() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

AudioClips* AudioClips::Current() {
  AudioModule* module = AudioModule::Current();
  return module ? &module->clips() : nullptr;
}
