/*
 * Renders one note sample by sample and adds it to a mono buffer. For each sample, Render takes
 * the running pitch, gets a value from the Oscillator, passes it through the Biquad if the patch
 * has a filter, and scales it by envelope, gains and tremolo. Oscillator and filter live for one
 * call and must be stepped in sample order, since both carry state. Calls share just the constant
 * sine table, and noise comes from the note's seed, so the same input gives the same samples.
 */
#include "engine/audio/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {
constexpr float kMinRelease = 0.003f;  // a release shorter than this clicks
constexpr int kFilterUpdate = 32;      // samples between recomputed filter sweeps

struct SineTable {
  static constexpr int kSize = 4096;
  // One entry more than the period, so that interpolating from the last index can read its right
  // neighbour.
  std::array<float, kSize + 1> values{};
  SineTable() {
    for (int i = 0; i <= kSize; ++i)
      values[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
  }
};
const SineTable& Table() {
  // Built on first use; C++ guarantees a single initialisation even when several threads arrive
  // together.
  static const SineTable table;
  return table;
}

// Hot in every oscillator: no library floor, the table wraps by mask.
inline float TableSine(double phase) {
  const auto& t = Table().values;
  double x = phase * SineTable::kSize;
  // The cast cuts towards zero, so negative phases need one step down: x = -0.4 gives whole = -1
  // and f = 0.6, and the mask turns -1 into index 4095. The mask works because kSize is a power of
  // two.
  auto whole = static_cast<std::int64_t>(x);
  if (x < static_cast<double>(whole)) --whole;
  auto f = static_cast<float>(x - static_cast<double>(whole));
  auto i = static_cast<std::size_t>(whole & (SineTable::kSize - 1));
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Envelope level at t seconds into a note held for gate seconds.
float Envelope(const SynthPatch& p, float t, float gate) {
  // An attack or decay of 0 fails its comparison and is skipped, so neither division meets a zero.
  // The decay is a quadratic curve: with sustain 0.6, halfway through it the level is 0.6 + 0.4 *
  // 0.25 = 0.7.
  auto held = [&](float x) {
    if (x < p.attack) return x / p.attack;
    x -= p.attack;
    if (x < p.decay) {
      float k = 1.f - x / p.decay;
      return p.sustain + (1.f - p.sustain) * k * k;
    }
    return p.sustain;
  };
  if (t < gate) return held(t);
  float release = std::max(p.release, kMinRelease);
  float x = (t - gate) / release;
  if (x >= 1.f) return 0.f;
  // Falls from the level reached at the gate, so a note let go during its attack does not jump to
  // the sustain level.
  return held(gate) * (1.f - x) * (1.f - x);
}

// Removes the step of a naive saw or square at its discontinuities (polynomial band-limited step).
float PolyBlep(double t, double dt) {
  // t is the phase since the step and dt the phase per sample. The correction runs up to 1 just
  // before the step and from -1 just after it, and is 0 elsewhere. A saw at phase 0 becomes -1 + 1
  // = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.f;
}

// Set replaces the coefficients but keeps z1 and z2, so a sweep can change the cutoff in mid-note
// without restarting the filter.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  void Set(SynthFilter type, float cutoff, float q, int rate) {
    // Keeps the corner below half the sample rate: at 44100, a cutoff of 20000 becomes 19845.
    float w = 2.f * std::numbers::pi_v<float> * std::clamp(cutoff, 10.f, 0.45f * static_cast<float>(rate)) /
              static_cast<float>(rate);
    float cw = std::cos(w), alpha = std::sin(w) / (2.f * q);
    float a0 = 1.f + alpha;
    a1 = -2.f * cw / a0;
    a2 = (1.f - alpha) / a0;
    switch (type) {
      case SynthFilter::LowPass:
        b0 = (1.f - cw) / 2.f / a0, b1 = (1.f - cw) / a0, b2 = b0;
        break;
      case SynthFilter::HighPass:
        b0 = (1.f + cw) / 2.f / a0, b1 = -(1.f + cw) / a0, b2 = b0;
        break;
      case SynthFilter::BandPass:
        b0 = alpha / a0, b1 = 0.f, b2 = -alpha / a0;
        break;
      case SynthFilter::None:
        b0 = 1, b1 = b2 = a1 = a2 = 0;
        break;
    }
  }
  float Run(float x) {
    float y = b0 * x + z1;
    // z1 needs the old z2, so it is updated first.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The oscillators of one note: phases, noise state and the running pitch.
class Oscillator {
 public:
  // Keeps a reference to the patch, which must outlive the oscillator. A seed of 0 is replaced
  // because the xorshift in Random would stay at 0 for good.
  Oscillator(const SynthPatch& p, std::uint32_t seed, int rate)
      : p_(p), rng_(seed ? seed : 0x9e3779b9u), rate_(rate), detuneRatio_(std::exp2(p.detune / 1200.0)) {
    // With partialDecay 2, a partial of ratio 3 falls by exp(-4) per second; ratios of 1 and below
    // hold their gain.
    for (auto [ratio, gain] : p.partials) {
      phases_.push_back(0.0);
      fades_.push_back(gain);
      // Higher partials fade faster, as struck metal and wood do.
      fadeSteps_.push_back(std::exp(-p.partialDecay * std::max(0.f, ratio - 1.f) / static_cast<float>(rate)));
    }
  }
  float Next(double freq) {
    double dt = freq / rate_;
    // Partials take the place of the sine wave, and detune is not applied to them. Other wave
    // shapes ignore the partials.
    if (!p_.partials.empty() && p_.wave == SynthWave::Sine) return Partials(dt);
    float v = Wave(phase_, dt);
    Advance(phase_, dt);
    if (p_.detune != 0.f) {
      // Two full voices could reach 2; the factor limits the sum to about 1.2.
      v = 0.6f * (v + Wave(detuned_, dt * detuneRatio_));
      Advance(detuned_, dt * detuneRatio_);
    }
    return v;
  }

 private:
  static void Advance(double& phase, double dt) {
    // A loop, since a high partial can move more than one cycle per sample. It wraps downwards
    // only, so dt must not be negative.
    phase += dt;
    while (phase >= 1.0) phase -= 1.0;
  }
  float Random() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_) / 2147483648.f - 1.f;
  }
  float Wave(double ph, double dt) {
    switch (p_.wave) {
      case SynthWave::Sine:
        return TableSine(ph);
      case SynthWave::Saw:
        return static_cast<float>(2.0 * ph - 1.0) - PolyBlep(ph, dt);
      case SynthWave::Square: {
        double pw = p_.pulseWidth;
        float v = ph < pw ? 1.f : -1.f;
        // The phase counted from the falling edge: with a pulse width of 0.25, phase 0.3 gives
        // 1.05, wrapped to 0.05. Both edges are smoothed this way.
        double fall = ph + 1.0 - pw;
        return v + PolyBlep(ph, dt) - PolyBlep(fall >= 1.0 ? fall - 1.0 : fall, dt);
      }
      case SynthWave::Triangle:
        return static_cast<float>(4.0 * std::abs(ph - 0.5) - 1.0);
      case SynthWave::Noise:
        return Random();
      case SynthWave::Crackle:
        return Crackle();
    }
    return 0.f;
  }
  float Crackle() {
    // Random is mapped to 0..1 and compared with the chance per sample, which averages density
    // clicks a second. A click then shrinks to about a seventh in ten samples.
    if ((Random() + 1.f) * 0.5f < p_.density / static_cast<float>(rate_)) click_ = Random() > 0 ? 1.f : -1.f;
    float v = click_ * (0.4f + 0.6f * std::abs(Random()));
    click_ *= 0.82f;
    return v;
  }
  float Partials(double dt) {
    float sum = 0.f;
    for (std::size_t i = 0; i < phases_.size(); ++i) {
      sum += fades_[i] * TableSine(phases_[i]);
      fades_[i] *= fadeSteps_[i];
      Advance(phases_[i], dt * p_.partials[i].first);
    }
    return sum;
  }

  const SynthPatch& p_;
  std::uint32_t rng_;
  int rate_;
  double detuneRatio_;
  // The second voice starts a quarter cycle on, so the two do not begin in step.
  double phase_ = 0.0, detuned_ = 0.25;
  float click_ = 0.f;
  std::vector<double> phases_;
  std::vector<float> fades_, fadeSteps_;
};
}  // namespace

float SynthVoice::Sine(double phase) { return TableSine(phase); }

// Must agree with Envelope, which reaches 0 at this time; the synthesizer sizes its buffer by it.
float SynthVoice::Duration(const SynthPatch& patch, const SynthNote& note) {
  return note.length + std::max(patch.release, kMinRelease);
}

void SynthVoice::Render(const SynthPatch& p, const SynthNote& note, std::vector<float>& out, int rate) {
  auto first = static_cast<std::size_t>(std::max(0.0, std::round(note.start * rate)));
  auto count = static_cast<std::size_t>(std::ceil(Duration(p, note) * static_cast<float>(rate)));
  // Has to precede the subtraction below, which would wrap around for a start beyond the end.
  if (first >= out.size()) return;
  count = std::min(count, out.size() - first);

  Oscillator osc(p, note.seed, rate);
  Biquad filter;
  const bool sweep = p.filter != SynthFilter::None && p.cutoffTo > 0.f;
  if (p.filter != SynthFilter::None) filter.Set(p.filter, p.cutoff, p.q, rate);
  const float slide = note.slideTime > 0.f ? note.slideTime : std::max(note.length, 1e-3f);
  // A constant factor per sample moves the pitch evenly in semitones: 440 to 880 Hz passes about
  // 622 Hz halfway. The start pitch must be above 0.
  const double slideStep = note.freqTo > 0.f ? std::pow(note.freqTo / note.freq, 1.0 / (slide * rate)) : 1.0;
  const auto slideEnd = static_cast<std::size_t>(slide * static_cast<float>(rate));
  double freq = note.freq;

  for (std::size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    // The corner moves by ratio as well: 200 to 3200 Hz is at 800 Hz halfway. It arrives at the
    // end of the held length and stays there through the release.
    if (sweep && i % kFilterUpdate == 0)
      filter.Set(p.filter, p.cutoff * std::pow(p.cutoffTo / p.cutoff, std::min(1.f, t / std::max(note.length, 1e-3f))),
                 p.q, rate);
    // Vibrato bends a copy, so the slide's running pitch is not disturbed.
    double f = freq;
    if (p.vibratoDepth > 0.f) f *= 1.0 + p.vibratoDepth * TableSine(p.vibratoRate * t);
    float v = osc.Next(f);
    if (p.filter != SynthFilter::None) v = filter.Run(v);
    float amp = Envelope(p, t, note.length) * p.gain * note.gain;
    // Tremolo only lowers the level, between 1 and 1 - depth.
    if (p.tremoloDepth > 0.f) amp *= 1.f - p.tremoloDepth * (0.5f + 0.5f * TableSine(p.tremoloRate * t));
    out[first + i] += v * amp;
    if (i < slideEnd) freq *= slideStep;
  }
}
