#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioVoice.h"

/// The voices that are playing, advanced in output frames of AudioClip::kSampleRate. The mixer is
/// the authority on what plays and where: outputs only follow it.
class AudioMixer final {
 public:
  /// output may be null (silent).
  explicit AudioMixer(AudioOutput* output = nullptr) : output_(output) {}

  /// Hands the voices to another output (null: silent); the playing ones are announced to it.
  void SetOutput(AudioOutput* output);
  /// Starts a clip; 0 for a null or empty clip.
  VoiceId Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
  void Stop(VoiceId id);
  void SetPaused(VoiceId id, bool paused);
  void SetVolume(VoiceId id, float volume);
  /// True while the voice exists (playing or paused).
  bool Exists(VoiceId id) const { return Find(id) != nullptr; }
  bool IsPaused(VoiceId id) const;
  /// Position of the voice in seconds of its clip, 0 when it does not exist.
  float TimeOf(VoiceId id) const;
  const AudioVoice* Find(VoiceId id) const;

  /// Scales every voice (0..1).
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  /// Holds every voice where it is.
  void SetMasterPaused(bool paused);
  bool masterPaused() const { return masterPaused_; }

  /// Advances by seconds of real time; one-shots that reach their end are removed.
  void Advance(double seconds);
  /// Advances by whole output frames, adding the mix into stereo (2 * frames values) when given.
  void AdvanceFrames(std::size_t frames, float* stereo);
  std::size_t voiceCount() const { return voices_.size(); }
  /// The voices in the order they started.
  const std::vector<AudioVoice>& voices() const { return voices_; }

 private:
  AudioVoice* FindMutable(VoiceId id);
  float Effective(const AudioVoice& v) const { return v.volume * masterVolume_; }
  static void MixVoice(const AudioVoice& v, float gain, std::size_t frames, float* stereo);

  AudioOutput* output_;
  std::vector<AudioVoice> voices_;
  std::vector<float> scratch_;
  double pendingFrames_ = 0.0;
  float masterVolume_ = 1.f;
  bool masterPaused_ = false;
};
