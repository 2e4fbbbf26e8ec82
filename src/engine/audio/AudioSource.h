#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

class ClassBuilder;

/// Plays clips by full name: its own clip (once or in a loop, with pause) and any number of
/// overlapping one-shots. Without a sound device the same voices run silently.
class AudioSource final : public Component {
 public:
  /// Full name of the clip Play plays ("find.v1"); empty: none.
  std::string clip;
  /// 0..1; changes reach the playing voices at the end of the frame.
  float volume = 1.f;
  bool loop = false;
  /// Plays on, silently.
  bool mute = false;
  /// Plays the clip whenever the source becomes enabled.
  bool playOnAwake = true;

  ~AudioSource() override;

  /// Plays the clip from its start (a playing one restarts); a paused one with the same clip goes on.
  void Play();
  /// Plays a clip once, overlapping everything else this source plays; volumeScale times volume.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.f);
  /// Holds everything this source plays where it is.
  void Pause();
  void UnPause();
  /// Stops the clip and the one-shots.
  void Stop();
  /// True while the clip plays (not paused, not ended).
  bool isPlaying() const;
  /// Seconds into the clip, 0 when it does not play.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  float Effective(float scale) const { return mute ? 0.f : volume * scale; }
  void SyncVolume();
  void StopVoices();

  VoiceId voice_ = 0;
  /// One-shots and their volume scales.
  std::vector<std::pair<VoiceId, float>> shots_;
  float syncedVolume_ = 1.f;
  bool syncedMute_ = false;
};
