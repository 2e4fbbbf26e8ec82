#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

/// The shape of a waveform.
enum class SynthWave { Sine, Square, Saw, Triangle, Noise, Crackle };
/// The response of a patch's filter.
enum class SynthFilter { None, LowPass, HighPass, BandPass };

/// How one sound is made: an oscillator, its envelope, filter and modulations. The same patch
/// plays every note of a layer or of a music track.
struct SynthPatch {
  SynthWave wave = SynthWave::Sine;
  float gain = 1.f;
  /// Envelope, seconds (sustain is a level 0..1).
  float attack = 0.005f, decay = 0.1f, sustain = 0.6f, release = 0.1f;
  SynthFilter filter = SynthFilter::None;
  /// Filter corner in Hz at the note's start and end (cutoffTo 0: no sweep); q is the resonance.
  float cutoff = 2000.f, cutoffTo = 0.f, q = 0.707f;
  /// Pitch wobble: rate in Hz, depth as a fraction of the pitch.
  float vibratoRate = 0.f, vibratoDepth = 0.f;
  /// Loudness wobble: rate in Hz, depth 0..1.
  float tremoloRate = 0.f, tremoloDepth = 0.f;
  /// A second oscillator this many cents above the first (0: none).
  float detune = 0.f;
  /// Square waves: the part of the period that is high.
  float pulseWidth = 0.5f;
  /// Crackle: clicks per second.
  float density = 40.f;
  /// Sine partials as [pitch ratio, gain]; the higher ones fade faster (partialDecay per second).
  std::vector<std::pair<float, float>> partials;
  float partialDecay = 0.f;

  /// Reads the patch keys of a JSON object over defaults; throws SynthError naming the pointer.
  static SynthPatch FromJson(const nlohmann::json& j, const std::string& pointer);
  /// The keys FromJson reads, so that other readers can tell theirs apart.
  static bool IsPatchKey(const std::string& key);
};
