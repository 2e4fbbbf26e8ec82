/*
 * Opens a stereo WAV writer at the clips' sample rate and closes it on destruction, logging an
 * error if that fails.
 */
#include "engine/audio/WavCaptureOutput.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

bool WavCaptureOutput::Open(const std::filesystem::path& file, std::string& error) {
  file_ = file;
  return writer_.Open(file, 2, AudioClip::kSampleRate, error);
}

WavCaptureOutput::~WavCaptureOutput() {
  if (!writer_.Close()) Log::Error(file_.string() + ": the sound capture could not be completed");
}
