#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

/// A mono clip of constant level, seconds long: easy to recognise in a mix.
inline std::shared_ptr<AudioClip> ConstantClip(const std::string& name, float seconds, std::int16_t level = 8000) {
  auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
  return std::make_shared<AudioClip>(name, 1, std::vector<std::int16_t>(frames, level));
}
