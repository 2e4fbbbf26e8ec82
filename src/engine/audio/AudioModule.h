#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/EngineModule.h"

/// The engine's sound: the game's clips (synthesised at start-up), the mixer of playing voices,
/// a device when there is one (else the same voices run silently), and the audio log.
class AudioModule final : public EngineModule {
 public:
  /// Renders (or reads from the cache) every clip of settings.contentDir/sounds. The device (unless
  /// headless) opens with the first frame, so that tools which never run a frame leave it alone;
  /// the environment variable HOLESHOT_AUDIO_CAPTURE names a capture file instead.
  explicit AudioModule(AudioSettings settings);
  ~AudioModule() override;
  AudioModule(const AudioModule&) = delete;
  AudioModule& operator=(const AudioModule&) = delete;

  /// The module of the running engine, or null.
  static AudioModule* Current();
  /// The audio log since the last call, as JSON (the scenario runner's "sounds").
  static nlohmann::json TakeSounds();

  AudioClips& clips() { return clips_; }
  AudioMixer& mixer() { return *mixer_; }
  AudioLog& log() { return log_; }
  /// True when a sound device or a capture file hears the voices (from the first frame on).
  bool audible() const { return output_ != nullptr; }
  /// A clip by full name; a missing one is logged once.
  std::shared_ptr<const AudioClip> Resolve(const std::string& name);

  /// Advances the voices by the frame's real time.
  void BeginFrame() override;
  /// Applies AudioListener's volume and pause.
  void EndFrame() override;
  /// The application's sound holds while it is paused or in the background.
  void ApplicationPause(bool paused) override;

 private:
  void OpenOutput();
  void SyncListener();

  AudioClips clips_;
  AudioLog log_;
  std::unique_ptr<AudioOutput> output_;
  std::unique_ptr<AudioMixer> mixer_;
  std::set<std::string> missingLogged_;
  AudioSettings settings_;
  bool outputTried_ = false;
  bool applicationPaused_ = false;
  AudioModule* previous_ = nullptr;
};
