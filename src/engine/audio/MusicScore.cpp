/*
 * Turns the JSON of a piece of music into a looping SynthScore with one part per instrument. Parse
 * works out the beat and the length, Instruments creates the parts, and each Track then walks its
 * list of patterns, adding notes to the part of its instrument. Pattern splits the text into
 * tokens, and Token turns one into notes or a rest. Positions are counted in beats all the way
 * down and become seconds only in Token; each level returns or adds up the beats used, which
 * places the next item.
 */
#include "engine/audio/MusicScore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/SynthJson.h"

using nlohmann::json;

namespace {
struct Instrument {
  SynthPatch patch;
  float freq = 100.f;  // the pitch of "x" (drums)
  float bend = 0.f;    // semitones every note slides by
  float slideTime = 0.f;
  std::size_t part = 0;
};

struct Timing {
  double beat = 0.5;  // seconds per beat
  // Share of a note's time that sounds; the rest is a gap before the next one.
  float gate = 0.9f;
  float gain = 1.f;
  float transpose = 0.f;
};

// Refuses keys outside the list, so a misspelt setting is reported instead of falling back to its
// default.
void OnlyKeys(const json& j, const std::string& pointer, std::initializer_list<std::string_view> keys) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
      SynthJson::Fail(pointer + "/" + it.key(), "unknown key \"" + it.key() + "\"");
}

std::map<std::string, Instrument> Instruments(const json& music, const std::string& pointer, SynthScore& score) {
  std::string p = pointer + "/instruments";
  if (!music.contains("instruments")) SynthJson::Fail(p, "missing");
  SynthJson::Object(music["instruments"], p);
  std::map<std::string, Instrument> out;
  for (auto it = music["instruments"].begin(); it != music["instruments"].end(); ++it) {
    std::string ip = p + "/" + it.key();
    SynthJson::Object(*it, ip);
    SynthJson::CheckKeys(*it, ip, {"freq", "bend", "slideTime"});
    Instrument in;
    in.patch = SynthPatch::FromJson(*it, ip);
    if (it->contains("freq")) in.freq = SynthJson::Pitch((*it)["freq"], ip + "/freq");
    in.bend = SynthJson::Number(*it, "bend", ip, 0, -48, 48);
    in.slideTime = SynthJson::Number(*it, "slideTime", ip, 0, 0, 10);
    // An index stays valid while score.parts grows; a reference into the vector might not. Tracks
    // with the same instrument add to the same part.
    in.part = score.parts.size();
    score.parts.push_back({in.patch, {}});
    out.emplace(it.key(), in);
  }
  return out;
}

// One token of a pattern: PITCH[:BEATS], PITCH being "-" (rest), "x" (the instrument's own pitch)
// or note names joined by "+" (a chord).
double Token(const std::string& token, const std::string& where, const Instrument& in, const Timing& t, double at,
             SynthPart& part) {
  // Without a colon, find gives npos and substr takes the whole token: "C4" lasts 1 beat,
  // "C4+E4:0.5" is a chord of half a beat.
  std::size_t colon = token.find(':');
  std::string pitch = token.substr(0, colon);
  double beats = 1.0;
  if (colon != std::string::npos) {
    std::string b = token.substr(colon + 1);
    // The number must reach the end of the token, so "C4:2x" and "C4:" fail. Zero is refused as
    // well, since such a token would not move the pattern on.
    auto [end, ec] = std::from_chars(b.data(), b.data() + b.size(), beats);
    if (ec != std::errc() || end != b.data() + b.size() || beats <= 0)
      SynthJson::Fail(where, "\"" + token + "\": expected a number of beats after \":\"");
  }
  // A rest adds no note but still returns its beats, which moves the next token along.
  if (pitch == "-") return beats;
  std::stringstream chord(pitch);
  for (std::string name; std::getline(chord, name, '+');) {
    float hz = name == "x" ? in.freq : SynthJson::PitchOfName(name);
    if (hz <= 0) SynthJson::Fail(where, "\"" + token + "\": \"" + name + "\" is not a note name");
    SynthNote n;
    // The notes of a chord share one start. At beat 4 with 0.5 seconds per beat, a note of 2 beats
    // starts at 2 seconds and sounds for 2 * 0.5 * 0.9 = 0.9 seconds. The full 2 beats are
    // returned, so the gate never shifts what follows.
    n.start = at * t.beat;
    n.length = static_cast<float>(beats * t.beat) * t.gate;
    // Transposition applies to "x" as well as to named notes.
    n.freq = hz * std::exp2(t.transpose / 12.f);
    // The bend counts from the transposed pitch: -12 slides 440 Hz down to 220. A bend of 0 leaves
    // freqTo at its default.
    if (in.bend != 0.f) n.freqTo = n.freq * std::exp2(in.bend / 12.f);
    n.slideTime = in.slideTime;
    n.gain = t.gain;
    // Follows from the note's place in its part alone, so each run gives the same seeds. The odd
    // factor keeps them apart within a part after the cut to 32 bits.
    n.seed = static_cast<std::uint32_t>(part.notes.size() * 2654435761u + 12345u);
    part.notes.push_back(n);
  }
  return beats;
}

// Lays a pattern out from beat at; returns the beats it took.
double Pattern(const json& patterns, const std::string& ref, const std::string& pointer, const Instrument& in, Timing t,
               double at, SynthPart& part) {
  // "bass@-5" plays the pattern "bass" five semitones lower. from_chars takes no plus sign, so
  // upwards is written "bass@5". Timing comes in by value, so the shift ends with this pattern.
  std::size_t sep = ref.find('@');
  std::string name = ref.substr(0, sep);
  if (sep != std::string::npos) {
    auto [end, ec] = std::from_chars(ref.data() + sep + 1, ref.data() + ref.size(), t.transpose);
    if (ec != std::errc() || end != ref.data() + ref.size())
      SynthJson::Fail(pointer, "\"" + ref + "\": expected semitones after \"@\"");
  }
  if (!patterns.contains(name) || !patterns[name].is_string())
    SynthJson::Fail(pointer, "no pattern named \"" + name + "\"");
  // Any white space parts the tokens, line breaks included. From beat 8, "C4:2 - E4" puts C4 at 8,
  // the rest at 10 and E4 at 11, and returns 4.
  std::istringstream tokens(patterns[name].get<std::string>());
  double beats = 0.0;
  for (std::string token; tokens >> token;)
    beats += Token(token, pointer + " (pattern \"" + name + "\")", in, t, at + beats, part);
  return beats;
}

void Track(const json& music, const json& track, const std::string& pointer,
           const std::map<std::string, Instrument>& ins, double beat, SynthScore& score) {
  SynthJson::Object(track, pointer);
  OnlyKeys(track, pointer, {"instrument", "gain", "gate", "play", "from", "comment"});
  auto name = track.value("instrument", std::string());
  auto in = ins.find(name);
  if (in == ins.end()) SynthJson::Fail(pointer + "/instrument", "no instrument named \"" + name + "\"");
  Timing t;
  t.beat = beat;
  t.gain = SynthJson::Number(track, "gain", pointer, 1, 0, 4);
  t.gate = SynthJson::Number(track, "gate", pointer, 0.9f, 0.05f, 1);
  // Counted in beats, not seconds, like the positions handed to Pattern.
  double at = SynthJson::Number(track, "from", pointer, 0, 0, 4096);
  if (!track.contains("play") || !track["play"].is_array())
    SynthJson::Fail(pointer + "/play", "expected a list of pattern names");
  // Stands in when the piece has no patterns, so a name in "play" is reported as an unknown
  // pattern.
  static const json kNone = json::object();
  const json& patterns = music.contains("patterns") ? SynthJson::Object(music["patterns"], "/music/patterns") : kNone;
  for (std::size_t i = 0; i < track["play"].size(); ++i) {
    std::string p = pointer + "/play/" + std::to_string(i);
    if (!track["play"][i].is_string()) SynthJson::Fail(p, "expected a pattern name");
    // Each entry starts where the one before ended: patterns of 4 beats from beat 0 start at 0, 4
    // and 8.
    at += Pattern(patterns, track["play"][i].get<std::string>(), p, in->second, t, at, score.parts[in->second.part]);
  }
}
}  // namespace

SynthScore MusicScore::Parse(const json& def, const std::string& pointer) {
  SynthJson::Object(def, pointer);
  OnlyKeys(def, pointer, {"name", "peak", "music", "comment"});
  SynthScore score;
  score.music = score.loop = true;
  if (!def.contains("name") || !def["name"].is_string() || def["name"].get<std::string>().empty())
    SynthJson::Fail(pointer + "/name", "expected the clip's name");
  score.name = def["name"].get<std::string>();
  score.peak = SynthJson::Number(def, "peak", pointer, 0.6f, 0.05f, 1.f);
  std::string mp = pointer + "/music";
  if (!def.contains("music")) SynthJson::Fail(mp, "missing");
  const json& music = SynthJson::Object(def["music"], mp);
  OnlyKeys(music, mp, {"tempo", "beatsPerBar", "bars", "instruments", "patterns", "tracks", "comment"});
  // A tempo of 120 gives 0.5 seconds per beat; the lower bound of 20 also rules out a division by
  // zero.
  double beat = 60.0 / SynthJson::Required(music, "tempo", mp, 20, 400);
  float beatsPerBar = SynthJson::Number(music, "beatsPerBar", mp, 4, 1, 16);
  // The length comes from the bars, not from the notes: 8 bars of 4 beats at 0.5 seconds make 16
  // seconds.
  score.length = beat * beatsPerBar * SynthJson::Required(music, "bars", mp, 1, 512);
  // Must run before the tracks, which look up these instruments and write into the parts created
  // here.
  auto instruments = Instruments(music, mp, score);
  if (!music.contains("tracks") || !music["tracks"].is_array())
    SynthJson::Fail(mp + "/tracks", "expected a list of tracks");
  for (std::size_t i = 0; i < music["tracks"].size(); ++i)
    Track(music, music["tracks"][i], mp + "/tracks/" + std::to_string(i), instruments, beat, score);
  return score;
}
