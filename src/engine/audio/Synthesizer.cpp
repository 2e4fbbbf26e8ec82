/*
 * Turns a definition into a 16-bit mono clip. Read picks the parser, and Render mixes the notes
 * into a float buffer that reaches past the clip's end. Finish uses or drops that excess according
 * to how the clip ends, and the result is scaled to the score's peak. The peak is measured after
 * Finish, because folding and fading change the levels.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/EffectScore.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/SynthVoice.h"

namespace {
constexpr double kEndFade = 0.005;  // seconds faded out at the end of a one-shot, against a click

std::size_t FramesOf(double seconds) {
  return static_cast<std::size_t>(std::llround(seconds * AudioClip::kSampleRate));
}

// Covers the last note's release even beyond the stated length; the extra frame leaves room for
// rounding.
std::size_t RenderedFrames(const SynthScore& score) {
  double end = score.length;
  for (auto& part : score.parts)
    for (auto& n : part.notes) end = std::max(end, n.start + SynthVoice::Duration(part.patch, n));
  return FramesOf(end) + 1;
}

// A loop's ringing end wraps around onto its start, as it will when it plays again.
void Fold(std::vector<float>& b, std::size_t frames) {
  // The modulo lets a tail longer than the loop wrap several times: with 100 frames, index 250
  // lands on 50.
  for (std::size_t i = frames; i < b.size(); ++i) b[i % frames] += b[i];
}

void CrossFade(std::vector<float>& b, std::size_t frames) {
  // b must hold at least frames samples, or the unsigned difference wraps; Render sees to that.
  std::size_t fade = std::min({FramesOf(SynthScore::kLoopFade), frames / 2, b.size() - frames});
  for (std::size_t i = 0; i < fade; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(fade);
    // Frame 0 becomes the sample that would have followed the last one, so the repeat continues
    // without a jump.
    b[i] = b[i] * w + b[frames + i] * (1.f - w);
  }
}

void FadeOut(std::vector<float>& b, std::size_t frames) {
  // Takes at most a quarter of a very short clip; the last sample becomes 0.
  std::size_t fade = std::min(FramesOf(kEndFade), frames / 4);
  for (std::size_t i = 0; i < fade; ++i) b[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}
}  // namespace

SynthScore Synthesizer::Read(const nlohmann::json& definition, const std::string& pointer) {
  if (definition.is_object() && definition.contains("music")) return MusicScore::Parse(definition, pointer);
  return EffectScore::Parse(definition, pointer);
}

std::shared_ptr<AudioClip> Synthesizer::Render(const nlohmann::json& definition, const std::string& pointer) {
  return Render(Read(definition, pointer));
}

std::shared_ptr<AudioClip> Synthesizer::Render(const SynthScore& score) {
  // At least one frame, so the modulo in Fold never divides by zero.
  std::size_t frames = std::max<std::size_t>(1, FramesOf(score.length));
  std::vector<float> buffer(std::max(frames, RenderedFrames(score)), 0.f);
  for (auto& part : score.parts)
    for (auto& note : part.notes) SynthVoice::Render(part.patch, note, buffer, AudioClip::kSampleRate);
  Finish(score, buffer, frames);

  float peak = 0.f;
  for (std::size_t i = 0; i < frames; ++i) peak = std::max(peak, std::abs(buffer[i]));
  // Quiet clips are raised as well: a measured 0.35 with a peak of 0.7 doubles. Silence gets 0
  // instead of a division by zero.
  float scale = peak > 0.f ? score.peak / peak : 0.f;
  std::vector<std::int16_t> pcm(frames);
  for (std::size_t i = 0; i < frames; ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(buffer[i] * scale, -1.f, 1.f) * 32767.f));
  return std::make_shared<AudioClip>(score.name, 1, std::move(pcm));
}

void Synthesizer::Finish(const SynthScore& score, std::vector<float>& buffer, std::size_t frames) {
  if (score.loop && score.music)
    Fold(buffer, frames);
  else if (score.loop)
    CrossFade(buffer, frames);
  else
    FadeOut(buffer, frames);
  // Cuts the tail, so it must follow the steps that read it.
  buffer.resize(frames);
}
