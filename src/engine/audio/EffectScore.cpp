/*
 * Turns the JSON of a sound effect into a SynthScore with one part per layer. Parse checks the top
 * level and sets length and loop, then Layer reads each patch, its base notes and its repeats.
 * Base notes come from a "notes" list or from a single note described by the layer itself, and the
 * repeat block multiplies either kind. Faults are reported through SynthJson::Fail with the
 * pointer of the faulty element, so pointers are built along the way down.
 */
#include "engine/audio/EffectScore.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/SynthJson.h"

using nlohmann::json;

namespace {
// The defaults describe one unchanged hit, so a layer without "repeat" takes the same path as one
// with it.
struct Repeat {
  int count = 1;
  float every = 0.1f;
  float transpose = 0.f;
  float gain = 1.f;
};

Repeat ReadRepeat(const json& layer, const std::string& pointer) {
  Repeat r;
  auto it = layer.find("repeat");
  if (it == layer.end()) return r;
  std::string p = pointer + "/repeat";
  SynthJson::Object(*it, p);
  // A misspelt key is refused here; otherwise its setting would silently keep the default.
  for (auto k = it->begin(); k != it->end(); ++k)
    if (k.key() != "count" && k.key() != "every" && k.key() != "transpose" && k.key() != "gain")
      SynthJson::Fail(p + "/" + k.key(), "unknown key \"" + k.key() + "\"");
  // The cast drops any fraction: 3.7 gives 3 hits.
  r.count = static_cast<int>(SynthJson::Required(*it, "count", p, 1, 64));
  r.every = SynthJson::Number(*it, "every", p, r.every, 0.001f, 10);
  r.transpose = SynthJson::Number(*it, "transpose", p, 0, -48, 48);
  r.gain = SynthJson::Number(*it, "gain", p, 1, 0, 2);
  return r;
}

std::vector<SynthNote> ListedNotes(const json& list, const std::string& pointer) {
  if (!list.is_array() || list.empty()) SynthJson::Fail(pointer, "expected a list of [start, pitch, length]");
  std::vector<SynthNote> notes;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    std::string p = pointer + "/" + std::to_string(i);
    // The shape is checked before any element is read. The pitch at [1] is left to
    // SynthJson::Pitch, which gets the pointer of that element.
    if (!e.is_array() || e.size() < 3 || e.size() > 4 || !e[0].is_number() || !e[2].is_number())
      SynthJson::Fail(p, "expected [start, pitch, length] or [start, pitch, length, gain], got " + e.dump());
    SynthNote n;
    n.start = e[0].get<double>();
    n.freq = SynthJson::Pitch(e[1], p + "/1");
    n.length = e[2].get<float>();
    if (e.size() == 4 && e[3].is_number()) n.gain = e[3].get<float>();
    if (n.start < 0 || n.length <= 0) SynthJson::Fail(p, "start >= 0 and length > 0 expected");
    notes.push_back(n);
  }
  return notes;
}

SynthNote SingleNote(const json& layer, const std::string& pointer, const SynthScore& score, const SynthPatch& patch) {
  SynthNote n;
  n.start = SynthJson::Number(layer, "start", pointer, 0.f, 0.f, static_cast<float>(score.length));
  // A looping layer holds to the end of the fade; a one-shot one lets its release finish in time.
  float rest = static_cast<float>(score.length - n.start) -
               (score.loop ? -static_cast<float>(SynthScore::kLoopFade) : patch.release);
  n.length = SynthJson::Number(layer, "length", pointer, std::max(0.01f, rest), 0.001f, 60.f);
  if (layer.contains("pitch")) n.freq = SynthJson::Pitch(layer["pitch"], pointer + "/pitch");
  // Without "to", freqTo keeps its default; Layer takes a value above 0 as a slide target.
  if (layer.contains("to")) n.freqTo = SynthJson::Pitch(layer["to"], pointer + "/to");
  n.slideTime = SynthJson::Number(layer, "slideTime", pointer, 0.f, 0.f, 60.f);
  return n;
}

SynthPart Layer(const json& layer, const std::string& pointer, const SynthScore& score, std::size_t index) {
  SynthJson::Object(layer, pointer);
  SynthJson::CheckKeys(layer, pointer, {"start", "length", "pitch", "to", "slideTime", "notes", "repeat"});
  SynthPart part;
  // Patch settings and note settings share one JSON object. The patch is read first because
  // SingleNote needs its release.
  part.patch = SynthPatch::FromJson(layer, pointer);
  // With "notes" present, the layer's own start, length, pitch and slide are not read.
  std::vector<SynthNote> base = layer.contains("notes")
                                    ? ListedNotes(layer["notes"], pointer + "/notes")
                                    : std::vector<SynthNote>{SingleNote(layer, pointer, score, part.patch)};
  Repeat repeat = ReadRepeat(layer, pointer);
  // Each round works on copies of the base notes, so changes are counted from the original. With
  // every 0.25, transpose 12 and gain 0.5, round 2 starts 0.5 seconds later at 4 times the
  // frequency and a quarter of the gain. Round 0 changes nothing, even with gain 0.
  for (int r = 0; r < repeat.count; ++r)
    for (SynthNote n : base) {
      float shift = std::exp2(repeat.transpose * static_cast<float>(r) / 12.f);
      n.start += repeat.every * r;
      n.freq *= shift;
      // The target moves by the same factor, which keeps the interval of the slide.
      if (n.freqTo > 0) n.freqTo *= shift;
      n.gain *= std::pow(repeat.gain, static_cast<float>(r));
      // The seed depends only on the layer's index and the note's number, so a definition gives
      // the same seeds in each run: 7920 for the very first note, 112649 for the one after it.
      n.seed = static_cast<std::uint32_t>((index + 1) * 7919 + part.notes.size() * 104729 + 1);
      part.notes.push_back(n);
    }
  return part;
}
}  // namespace

SynthScore EffectScore::Parse(const json& def, const std::string& pointer) {
  SynthJson::Object(def, pointer);
  for (auto it = def.begin(); it != def.end(); ++it)
    if (it.key() != "name" && it.key() != "length" && it.key() != "loop" && it.key() != "peak" &&
        it.key() != "layers" && it.key() != "comment")
      SynthJson::Fail(pointer + "/" + it.key(), "unknown key \"" + it.key() + "\"");
  SynthScore score;
  if (!def.contains("name") || !def["name"].is_string() || def["name"].get<std::string>().empty())
    SynthJson::Fail(pointer + "/name", "expected the clip's name");
  score.name = def["name"].get<std::string>();
  score.length = SynthJson::Required(def, "length", pointer, 0.01f, 120.f);
  // Checked first because value() would throw the JSON library's own type error, without the
  // pointer.
  if (def.contains("loop") && !def["loop"].is_boolean()) SynthJson::Fail(pointer + "/loop", "expected true or false");
  score.loop = def.value("loop", false);
  score.peak = SynthJson::Number(def, "peak", pointer, score.peak, 0.05f, 1.f);
  auto layers = def.find("layers");
  if (layers == def.end() || !layers->is_array() || layers->empty())
    SynthJson::Fail(pointer + "/layers", "expected a list of layers");
  // The layers come last: SingleNote reads score.length and score.loop. The index also feeds the
  // seeds.
  for (std::size_t i = 0; i < layers->size(); ++i)
    score.parts.push_back(Layer((*layers)[i], pointer + "/layers/" + std::to_string(i), score, i));
  return score;
}
