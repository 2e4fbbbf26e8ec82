/*
 * Ties the clips, mixer, log and output to the engine's frames. The constructor loads the clips
 * and makes a mixer without output; the first BeginFrame tries to open one. Each frame then copies
 * AudioListener's values into the mixer, advances the voices and copies the values again at the
 * end.
 */
#include "engine/audio/AudioModule.h"

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/WavCaptureOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
// The newest module; each remembers the one before it and puts it back when destroyed.
AudioModule* g_currentAudio = nullptr;
}

AudioModule::AudioModule(AudioSettings settings) : settings_(std::move(settings)), previous_(g_currentAudio) {
  g_currentAudio = this;
  // These are statics, so values left by an earlier module would otherwise carry over.
  AudioListener::volume = 1.f;
  AudioListener::pause = false;
  // The environment variable counts only when the settings name no capture file.
  if (settings_.captureFile.empty())
    if (const char* capture = std::getenv("HOLESHOT_AUDIO_CAPTURE"); capture && *capture)
      settings_.captureFile = capture;
  mixer_ = std::make_unique<AudioMixer>();

  std::vector<std::string> errors;
  std::filesystem::path cache = settings_.dataDir.empty() ? std::filesystem::path() : settings_.dataDir / "sound-cache";
  // One folder shared by many runs (the tests), instead of each run's own.
  if (const char* shared = std::getenv("HOLESHOT_SOUND_CACHE"); shared && *shared) cache = shared;
  for (auto& clip : SoundLibrary::Load(settings_.contentDir / "sounds", cache, errors)) clips_.Add(clip);
  for (auto& e : errors) Log::Error(e);
}

AudioModule::~AudioModule() {
  // The mixer holds a bare pointer to the output, so it is detached and destroyed before the
  // output goes.
  mixer_->SetOutput(nullptr);
  mixer_.reset();
  output_.reset();
  if (g_currentAudio == this) g_currentAudio = previous_;
}

AudioModule* AudioModule::Current() { return g_currentAudio; }

nlohmann::json AudioModule::TakeSounds() {
  return g_currentAudio ? AudioLog::ToJson(g_currentAudio->log_.Take()) : nlohmann::json::array();
}

void AudioModule::OpenOutput() {
  // Set before trying, so a failed attempt is not repeated every frame.
  outputTried_ = true;
  const AudioSettings& settings = settings_;
  if (!settings.captureFile.empty()) {
    auto capture = std::make_unique<WavCaptureOutput>();
    std::string error;
    if (capture->Open(settings.captureFile, error)) {
      Log::Info("sound is written to " + settings.captureFile.string());
      output_ = std::move(capture);
      mixer_->SetOutput(output_.get());
      return;
    }
    // A capture file that cannot be opened falls through to the device, unless headless.
    Log::Error(error);
  }
  if (settings.headless) return;
  std::string error;
  output_ = SdlAudioOutput::Open(error);
  if (!output_) Log::Info(error + "; the game runs without sound");
  // Voices started before the first frame are announced here; with no device this passes null and
  // they run silently.
  mixer_->SetOutput(output_.get());
}

std::shared_ptr<const AudioClip> AudioModule::Resolve(const std::string& name) {
  auto clip = clips_.Find(name);
  // insert reports true only the first time, which limits the warning to one per name. An empty
  // name gives null without a warning.
  if (!clip && !name.empty() && missingLogged_.insert(name).second)
    Log::Warning("no sound clip named \"" + name + "\"");
  return clip;
}

void AudioModule::BeginFrame() {
  if (!outputTried_) OpenOutput();
  // Comes before Advance so that this step already uses the latest volume and pause.
  SyncListener();
  mixer_->Advance(Time::unscaledDeltaTime);
}

void AudioModule::EndFrame() { SyncListener(); }

void AudioModule::ApplicationPause(bool paused) {
  applicationPaused_ = paused;
  SyncListener();
}

void AudioModule::SyncListener() {
  mixer_->SetMasterVolume(AudioListener::volume);
  // The two pauses are kept apart, so returning to the application does not undo a pause set by
  // the game.
  mixer_->SetMasterPaused(AudioListener::pause || applicationPaused_);
}
