/*
 * Checks and trims the samples once at construction, so that the readers can rely on whole frames
 * and a channel count of 1 or 2.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
  if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("a clip has 1 or 2 channels");
  if (sampleRate_ <= 0) throw std::invalid_argument("a clip needs a positive sample rate");
  // Drops an incomplete last frame: 5 stereo values become 4. The channel check must come first,
  // as zero channels would divide by zero.
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

// The frame is not range-checked, so callers keep it below frames(). Stereo frame 3, channel 1
// reads index 7.
float AudioClip::Sample(std::size_t frame, int channel) const {
  std::size_t index =
      frame * static_cast<std::size_t>(channels_) + (channels_ == 2 ? static_cast<std::size_t>(channel) : 0);
  return static_cast<float>(samples_[index]) / 32768.f;
}

float AudioClip::Peak() const {
  int peak = 0;
  // Widening to int first lets -32768 become 32768, giving a peak of exactly 1. An empty clip
  // gives 0.
  for (std::int16_t s : samples_) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32768.f;
}
