/*
 * Keeps the list of voices and moves each one's position along as time passes, telling the output,
 * if there is one, about every change. Advance turns seconds into whole output frames,
 * AdvanceFrames moves the voices and removes finished one-shots, and MixVoice adds samples only
 * when the output wants a mix. Positions count frames of the clip, not of the output, so clips of
 * different rates can play together.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace {
// Shared by all mixers, so an id is not reused when another mixer is made. It starts at 1 because
// 0 means no voice.
VoiceId g_nextVoice = 1;

// Clip frames per output frame: a 22050 Hz clip gives 0.5, so each of its frames is heard twice.
double Step(const AudioClip& clip) { return static_cast<double>(clip.sampleRate()) / AudioClip::kSampleRate; }
}  // namespace

void AudioMixer::SetOutput(AudioOutput* output) {
  output_ = output;
  if (!output_) return;
  // The master pause goes first, so the new output knows it before any voice is announced.
  output_->MasterPaused(masterPaused_);
  for (auto& v : voices_) output_->VoiceStarted(v, Effective(v));
}

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // Refusing empty clips also keeps a zero length out of the fmod calls that wrap loops.
  if (!clip || clip->frames() == 0) return 0;
  AudioVoice v;
  v.id = g_nextVoice++;
  v.clip = std::move(clip);
  v.volume = std::clamp(volume, 0.f, 1.f);
  v.loop = loop;
  voices_.push_back(v);
  if (output_) output_->VoiceStarted(voices_.back(), Effective(voices_.back()));
  return v.id;
}

void AudioMixer::Stop(VoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const AudioVoice& v) { return v.id == id; });
  if (it == voices_.end()) return;
  // The voice is gone before the output hears of it. An unknown or already ended id returns above
  // without a call.
  voices_.erase(it);
  if (output_) output_->VoiceStopped(id);
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
  AudioVoice* v = FindMutable(id);
  if (!v || v->paused == paused) return;
  v->paused = paused;
  if (output_) output_->VoicePaused(id, paused);
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  AudioVoice* v = FindMutable(id);
  if (!v) return;
  v->volume = std::clamp(volume, 0.f, 1.f);
  if (output_) output_->VoiceVolume(id, Effective(*v));
}

bool AudioMixer::IsPaused(VoiceId id) const {
  const AudioVoice* v = Find(id);
  return v && v->paused;
}

float AudioMixer::TimeOf(VoiceId id) const {
  const AudioVoice* v = Find(id);
  return v ? static_cast<float>(v->position / v->clip->sampleRate()) : 0.f;
}

const AudioVoice* AudioMixer::Find(VoiceId id) const {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// The pointer is good only until voices_ next grows or shrinks.
AudioVoice* AudioMixer::FindMutable(VoiceId id) { return const_cast<AudioVoice*>(Find(id)); }

void AudioMixer::SetMasterVolume(float volume) {
  volume = std::clamp(volume, 0.f, 1.f);
  // AudioModule sets this twice a frame, so an unchanged value must not call the output for every
  // voice.
  if (volume == masterVolume_) return;
  masterVolume_ = volume;
  if (output_)
    for (auto& v : voices_) output_->VoiceVolume(v.id, Effective(v));
}

void AudioMixer::SetMasterPaused(bool paused) {
  if (paused == masterPaused_) return;
  masterPaused_ = paused;
  if (output_) output_->MasterPaused(paused);
}

void AudioMixer::Advance(double seconds) {
  if (seconds <= 0.0) return;
  pendingFrames_ += seconds * AudioClip::kSampleRate;
  auto frames = static_cast<std::size_t>(std::floor(pendingFrames_));
  // The fraction is carried over so that rounding does not slow the sound: 0.0101 s is 445.41
  // frames, of which 445 run now and 0.41 waits.
  pendingFrames_ -= static_cast<double>(frames);
  if (frames == 0) return;
  if (output_ && output_->wantsMix()) {
    // The buffer must start at zero because MixVoice adds to it.
    scratch_.assign(frames * 2, 0.f);
    AdvanceFrames(frames, scratch_.data());
    output_->Mixed(scratch_.data(), frames);
  } else {
    AdvanceFrames(frames, nullptr);
  }
}

void AudioMixer::AdvanceFrames(std::size_t frames, float* stereo) {
  // A paused mixer still produces silence for a capture, so the file keeps real time.
  if (masterPaused_) return;
  // Ended voices are stopped after the loop, since Stop erases from the list being walked.
  std::vector<VoiceId> ended;
  for (auto& v : voices_) {
    if (v.paused) continue;
    // Mixing must come before the position moves, as it starts from v.position.
    if (stereo) MixVoice(v, Effective(v), frames, stereo);
    v.position += static_cast<double>(frames) * Step(*v.clip);
    auto length = static_cast<double>(v.clip->frames());
    if (v.position < length) continue;
    if (v.loop)
      v.position = std::fmod(v.position, length);
    else
      ended.push_back(v.id);
  }
  for (VoiceId id : ended) Stop(id);
}

void AudioMixer::MixVoice(const AudioVoice& v, float gain, std::size_t frames, float* stereo) {
  const AudioClip& clip = *v.clip;
  const std::size_t length = clip.frames();
  const double step = Step(clip);
  // Works on a copy of the position; AdvanceFrames moves the real one, with or without a mix.
  double pos = v.position;
  for (std::size_t i = 0; i < frames; ++i) {
    auto frame = static_cast<std::size_t>(pos);
    // The clip can end inside the block: a one-shot leaves the rest untouched, a loop wraps and
    // goes on.
    if (frame >= length) {
      if (!v.loop) break;
      pos = std::fmod(pos, static_cast<double>(length));
      frame = static_cast<std::size_t>(pos);
    }
    stereo[2 * i] += clip.Sample(frame, 0) * gain;
    stereo[2 * i + 1] += clip.Sample(frame, 1) * gain;
    pos += step;
  }
}
