/*
 * Starts and steers the sounds of one component through the mixer of the current AudioModule,
 * holding only voice ids. The source's own clip lives in voice_, and each one-shot sits in shots_
 * beside its volume scale. Play and PlayOneShot add voices, LateUpdate drops ended one-shots and
 * passes on volume or mute changes, and StopVoices is the common end for Stop, disabling and
 * destruction. Without a current module nothing starts.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioModule.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(AudioSource);

AudioSource::~AudioSource() { StopVoices(); }

void AudioSource::Play() {
  AudioModule* audio = AudioModule::Current();
  if (!audio) return;
  AudioMixer& mixer = audio->mixer();
  // A paused voice goes on only while clip still names what it holds; after a change of clip, Play
  // starts anew.
  if (const AudioVoice* v = mixer.Find(voice_); v && v->paused && v->clip->name() == clip) {
    mixer.SetPaused(voice_, false);
    return;
  }
  // The old voice ends before the name is resolved, so a name that gives no clip leaves silence
  // and voice_ at 0.
  mixer.Stop(voice_);
  voice_ = 0;
  auto found = audio->Resolve(clip);
  if (!found) return;
  SyncVolume();
  voice_ = mixer.Start(found, Effective(1.f), loop);
  audio->log().Record(clip, loop, Time::time);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  AudioModule* audio = AudioModule::Current();
  if (!audio) return;
  auto found = audio->Resolve(clipName);
  if (!found) return;
  SyncVolume();
  // Negative scales become silence; there is no upper limit here, so volume 0.5 with scale 3 gives
  // 1.5.
  volumeScale = std::max(0.f, volumeScale);
  if (VoiceId id = audio->mixer().Start(found, Effective(volumeScale), false)) shots_.emplace_back(id, volumeScale);
  audio->log().Record(clipName, false, Time::time);
}

void AudioSource::Pause() {
  if (AudioModule* audio = AudioModule::Current()) {
    audio->mixer().SetPaused(voice_, true);
    for (auto& [id, scale] : shots_) audio->mixer().SetPaused(id, true);
  }
}

void AudioSource::UnPause() {
  if (AudioModule* audio = AudioModule::Current()) {
    audio->mixer().SetPaused(voice_, false);
    for (auto& [id, scale] : shots_) audio->mixer().SetPaused(id, false);
  }
}

void AudioSource::Stop() { StopVoices(); }

bool AudioSource::isPlaying() const {
  AudioModule* audio = AudioModule::Current();
  if (!audio) return false;
  const AudioVoice* v = audio->mixer().Find(voice_);
  return v && !v->paused;
}

float AudioSource::time() const {
  AudioModule* audio = AudioModule::Current();
  return audio ? audio->mixer().TimeOf(voice_) : 0.f;
}

void AudioSource::OnEnable() {
  // OnDisable has cleared voice_, so enabling again starts the clip from its beginning.
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { StopVoices(); }

void AudioSource::OnDestroy() { StopVoices(); }

void AudioSource::LateUpdate() {
  AudioModule* audio = AudioModule::Current();
  if (!audio) return;
  // Ended one-shots go first, so the list does not grow and SyncVolume addresses only living ones.
  std::erase_if(shots_, [&](auto& shot) { return !audio->mixer().Exists(shot.first); });
  if (volume != syncedVolume_ || mute != syncedMute_) SyncVolume();
}

void AudioSource::SyncVolume() {
  // Noted even without a module: voices started later take their volume from Effective anyway.
  syncedVolume_ = volume;
  syncedMute_ = mute;
  AudioModule* audio = AudioModule::Current();
  if (!audio) return;
  audio->mixer().SetVolume(voice_, Effective(1.f));
  for (auto& [id, scale] : shots_) audio->mixer().SetVolume(id, Effective(scale));
}

void AudioSource::StopVoices() {
  if (AudioModule* audio = AudioModule::Current()) {
    audio->mixer().Stop(voice_);
    for (auto& [id, scale] : shots_) audio->mixer().Stop(id);
  }
  // Ids are forgotten with or without a module, which makes a repeated call, as from OnDestroy and
  // then the destructor, find nothing left to stop.
  voice_ = 0;
  shots_.clear();
}

void AudioSource::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("clip", clip, FieldNames::SoundClip);
  r.Field("volume", volume);
  r.Field("loop", loop);
  r.Field("mute", mute);
  r.Field("playOnAwake", playOnAwake);
  r.Property<bool>(
      "isPlaying", [this] { return isPlaying(); },
      [](bool) { throw std::invalid_argument("isPlaying is read-only: use Play, Pause or Stop"); });
  r.Property<float>(
      "time", [this] { return time(); }, [](float) { throw std::invalid_argument("time is read-only"); });
}

void AudioSource::Describe(ClassBuilder& t) {
  t.Summary("Plays clips by name: its own clip once or in a loop, and overlapping one-shots.");
  t.Method("Play", &AudioSource::Play);
  t.Method("PlayOneShot", &AudioSource::PlayOneShot);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
  t.Method("Stop", &AudioSource::Stop);
}
