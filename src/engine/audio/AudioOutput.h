#pragma once
#include <cstddef>

#include "engine/audio/AudioVoice.h"

/// Where the mixer's voices are heard: a sound device, a capture file, or nothing. The mixer keeps
/// the voices' state itself, so the game behaves the same whatever the output is.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// A voice began; volume is the effective one (voice, master and mute applied).
  virtual void VoiceStarted(const AudioVoice& voice, float volume) = 0;
  /// A voice was stopped or came to its end.
  virtual void VoiceStopped(VoiceId id) = 0;
  virtual void VoicePaused(VoiceId id, bool paused) = 0;
  virtual void VoiceVolume(VoiceId id, float volume) = 0;
  /// Everything holds (application paused) or goes on.
  virtual void MasterPaused(bool paused) = 0;
  /// True when the output wants the mixed samples of every advance (capture).
  virtual bool wantsMix() const { return false; }
  /// The next frames, interleaved stereo -1..1, when wantsMix.
  virtual void Mixed(const float* stereo, std::size_t frames) {
    (void)stereo;
    (void)frames;
  }
};
