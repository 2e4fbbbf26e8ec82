#pragma once
#include <filesystem>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/WavWriter.h"

/// Records what the mixer plays, in the frame loop's time, to a stereo WAV file: a headless run
/// that can be listened to.
class WavCaptureOutput final : public AudioOutput {
 public:
  /// False with an error text when the file cannot be created.
  bool Open(const std::filesystem::path& file, std::string& error);
  ~WavCaptureOutput() override;

  void VoiceStarted(const AudioVoice&, float) override {}
  void VoiceStopped(VoiceId) override {}
  void VoicePaused(VoiceId, bool) override {}
  void VoiceVolume(VoiceId, float) override {}
  void MasterPaused(bool) override {}
  bool wantsMix() const override { return true; }
  void Mixed(const float* stereo, std::size_t frames) override { writer_.Write(stereo, frames); }

 private:
  WavWriter writer_;
  std::filesystem::path file_;
};
