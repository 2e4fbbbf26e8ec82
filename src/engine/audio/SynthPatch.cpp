/*
 * Builds a SynthPatch from a JSON object. FromJson starts with the struct's defaults and hands
 * each reader the current value as fallback, so an absent key changes nothing. A bad value throws
 * through SynthJson::Fail with its pointer. Unknown keys pass unnoticed here; SynthJson::CheckKeys
 * finds them with the help of IsPatchKey.
 */
#include "engine/audio/SynthPatch.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/audio/SynthJson.h"

namespace {
using nlohmann::json;

// Must stay in step with FromJson: a key read there but absent here is refused by CheckKeys unless
// its caller lists it. "comment" is allowed but not read. The size must fit too, since unfilled
// entries would be empty names and let an empty key pass.
constexpr std::array<std::string_view, 19> kKeys = {
    "wave",    "gain",    "attack", "decay",      "sustain", "release",  "filter",       "cutoff", "cutoffTo", "q",
    "vibrato", "tremolo", "detune", "pulseWidth", "density", "partials", "partialDecay", "env",    "comment"};

void Fail(const std::string& pointer, const std::string& what) { SynthJson::Fail(pointer, what); }

float Number(const json& j, const std::string& key, const std::string& pointer, float fallback, float lo, float hi) {
  return SynthJson::Number(j, key, pointer, fallback, lo, hi);
}

// Names match exactly, so "Saw" is refused where "saw" is meant. A value that is no string skips
// the search and gets the same error, which lists the known names in table order.
template <class E, std::size_t N>
E Choice(const json& j, const std::string& key, const std::string& pointer, E fallback,
         const std::array<std::pair<std::string_view, E>, N>& names) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_string())
    for (auto& [name, value] : names)
      if (name == it->get<std::string>()) return value;
  std::string known;
  for (auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
  // Calls SynthJson::Fail directly because it is [[noreturn]], unlike the local wrapper; no return
  // value is needed after it.
  SynthJson::Fail(pointer + "/" + key, "expected one of " + known + ", got " + it->dump());
}

// [rate, depth] pairs for vibrato and tremolo.
void Modulation(const json& j, const std::string& key, const std::string& pointer, float& rate, float& depth) {
  // Without the key both values keep their defaults; a depth of 0 switches the modulation off in
  // SynthVoice::Render.
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    Fail(pointer + "/" + key, "expected [rate, depth], got " + it->dump());
  rate = (*it)[0].get<float>();
  depth = (*it)[1].get<float>();
  if (rate < 0 || depth < 0 || depth > 1) Fail(pointer + "/" + key, "rate >= 0 and depth 0..1 expected");
}

void Partials(const json& j, const std::string& pointer, SynthPatch& p) {
  auto it = j.find("partials");
  if (it == j.end()) return;
  if (!it->is_array()) Fail(pointer + "/partials", "expected a list of [ratio, gain]");
  // The list replaces what the patch held. If it is empty, the oscillator plays its plain wave.
  p.partials.clear();
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& e = (*it)[i];
    // The tests run from left to right, so the type and size are known before an element is read.
    // A gain may be negative, which flips that partial.
    if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number() || e[0].get<float>() <= 0)
      Fail(pointer + "/partials/" + std::to_string(i), "expected [ratio > 0, gain], got " + e.dump());
    p.partials.emplace_back(e[0].get<float>(), e[1].get<float>());
  }
}

// "env" is read first and its values become the fallbacks of the single keys, which therefore win:
// [0.01, 0.2, 0.5, 0.3] together with "release": 1 ends with a release of 1.
void Envelope(const json& j, const std::string& pointer, SynthPatch& p) {
  // "env": [attack, decay, sustain, release] is the short form of the four keys.
  if (auto it = j.find("env"); it != j.end()) {
    if (!it->is_array() || it->size() != 4 ||
        !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number() && v.get<float>() >= 0; }))
      Fail(pointer + "/env", "expected [attack, decay, sustain, release] >= 0, got " + it->dump());
    p.attack = (*it)[0].get<float>();
    p.decay = (*it)[1].get<float>();
    // A level above 1 is lowered to 1 here, whereas the "sustain" key refuses it.
    p.sustain = std::min(1.f, (*it)[2].get<float>());
    p.release = (*it)[3].get<float>();
  }
  p.attack = Number(j, "attack", pointer, p.attack, 0, 30);
  p.decay = Number(j, "decay", pointer, p.decay, 0, 30);
  p.sustain = Number(j, "sustain", pointer, p.sustain, 0, 1);
  p.release = Number(j, "release", pointer, p.release, 0, 30);
}
}  // namespace

bool SynthPatch::IsPatchKey(const std::string& key) {
  return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

SynthPatch SynthPatch::FromJson(const json& j, const std::string& pointer) {
  SynthPatch p;
  // Needed before the readers: find() on a value that is no object finds nothing, so a number or
  // list would pass as a patch of pure defaults.
  if (!j.is_object()) Fail(pointer, "expected an object, got " + j.dump());
  // These are the spellings used in JSON. A new enum value can be chosen only once it has a row
  // here, with the array size raised to match.
  static constexpr std::array<std::pair<std::string_view, SynthWave>, 6> waves = {{{"sine", SynthWave::Sine},
                                                                                   {"square", SynthWave::Square},
                                                                                   {"saw", SynthWave::Saw},
                                                                                   {"triangle", SynthWave::Triangle},
                                                                                   {"noise", SynthWave::Noise},
                                                                                   {"crackle", SynthWave::Crackle}}};
  static constexpr std::array<std::pair<std::string_view, SynthFilter>, 4> filters = {
      {{"none", SynthFilter::None},
       {"lowpass", SynthFilter::LowPass},
       {"highpass", SynthFilter::HighPass},
       {"bandpass", SynthFilter::BandPass}}};
  p.wave = Choice(j, "wave", pointer, p.wave, waves);
  p.gain = Number(j, "gain", pointer, p.gain, 0, 10);
  Envelope(j, pointer, p);
  p.filter = Choice(j, "filter", pointer, p.filter, filters);
  p.cutoff = Number(j, "cutoff", pointer, p.cutoff, 10, 20000);
  // The lower limit is 0, not 10 as for cutoff, because 0 means no sweep. Cutoff itself must stay
  // above 0, as the sweep divides by it.
  p.cutoffTo = Number(j, "cutoffTo", pointer, p.cutoffTo, 0, 20000);
  // The filter divides by q, so 0 must not get through.
  p.q = Number(j, "q", pointer, p.q, 0.1f, 30);
  Modulation(j, "vibrato", pointer, p.vibratoRate, p.vibratoDepth);
  Modulation(j, "tremolo", pointer, p.tremoloRate, p.tremoloDepth);
  p.detune = Number(j, "detune", pointer, p.detune, -1200, 1200);
  p.pulseWidth = Number(j, "pulseWidth", pointer, p.pulseWidth, 0.05f, 0.95f);
  p.density = Number(j, "density", pointer, p.density, 0, 5000);
  Partials(j, pointer, p);
  p.partialDecay = Number(j, "partialDecay", pointer, p.partialDecay, 0, 100);
  return p;
}
