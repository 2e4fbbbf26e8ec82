#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// A named, immutable buffer of 16-bit PCM (mono or interleaved stereo). The name is the clip's
/// full name ("find.v1"); the game plays clips by the key its name begins with.
class AudioClip final {
 public:
  /// Every clip the game makes is rendered at this rate (frames per second).
  static constexpr int kSampleRate = 44100;

  /// channels is 1 or 2; samples holds frames * channels values.
  AudioClip(std::string name, int channels, std::vector<std::int16_t> samples, int sampleRate = kSampleRate);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  /// Duration in seconds.
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  /// The sample of one channel of a frame as -1..1 (a mono clip answers for both channels).
  float Sample(std::size_t frame, int channel) const;
  /// The largest absolute sample, 0..1.
  float Peak() const;

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
};
