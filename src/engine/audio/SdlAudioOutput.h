#pragma once
#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

/// The sound device through SDL2_mixer: every voice gets a mixer channel of its own.
class SdlAudioOutput final : public AudioOutput {
 public:
  /// Opens the default device; null with an error text when there is none.
  static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void VoiceStarted(const AudioVoice& voice, float volume) override;
  void VoiceStopped(VoiceId id) override;
  void VoicePaused(VoiceId id, bool paused) override;
  void VoiceVolume(VoiceId id, float volume) override;
  void MasterPaused(bool paused) override;

  /// Mixer channels, so that many overlapping one-shots and loops sound together.
  static constexpr int kChannels = 48;

 private:
  SdlAudioOutput() = default;
  Mix_Chunk* ChunkOf(const AudioClip& clip);
  int ChannelOf(VoiceId id) const;

  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<VoiceId> owners_ = std::vector<VoiceId>(kChannels, 0);
  std::vector<bool> voicePaused_ = std::vector<bool>(kChannels, false);
  bool masterPaused_ = false;
  bool warnedFull_ = false;
};
