/*
 * Checks and converts single JSON values for the sound definition readers. Faults end in Fail,
 * which throws, so a value that is returned has passed its check and callers need no error
 * handling of their own. The pointer grows by the key on the way, which lets the message name the
 * exact place.
 */
#include "engine/audio/SynthJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/SynthError.h"
#include "engine/audio/SynthPatch.h"

using nlohmann::json;

// An empty pointer stands for the document's root and is shown as "/".
void SynthJson::Fail(const std::string& pointer, const std::string& what) {
  throw SynthError((pointer.empty() ? std::string("/") : pointer) + ": " + what);
}

const json& SynthJson::Object(const json& j, const std::string& pointer) {
  if (!j.is_object()) Fail(pointer, "expected an object, got " + j.dump());
  return j;
}

// The fallback is returned as it is, without being held against lo and hi.
float SynthJson::Number(const json& j, const std::string& key, const std::string& pointer, float fallback, float lo,
                        float hi) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) Fail(pointer + "/" + key, "expected a number, got " + it->dump());
  auto v = it->get<float>();
  // Written as a negated range so that a NaN, which fails both comparisons, is rejected too.
  if (!(v >= lo && v <= hi))
    Fail(pointer + "/" + key,
         "expected a number from " + json(lo).dump() + " to " + json(hi).dump() + ", got " + it->dump());
  return v;
}

// The presence check comes first, so the 0 passed on as fallback is never returned.
float SynthJson::Required(const json& j, const std::string& key, const std::string& pointer, float lo, float hi) {
  if (!j.contains(key)) Fail(pointer + "/" + key, "missing");
  return Number(j, key, pointer, 0.f, lo, hi);
}

void SynthJson::CheckKeys(const json& j, const std::string& pointer, std::initializer_list<std::string_view> own) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!SynthPatch::IsPatchKey(it.key()) && std::find(own.begin(), own.end(), it.key()) == own.end())
      Fail(pointer + "/" + it.key(), "unknown key \"" + it.key() + "\"");
}

// hz starts out of range, so a value of another type and an unknown note name both end in the one
// range check.
float SynthJson::Pitch(const json& value, const std::string& pointer) {
  float hz = -1.f;
  if (value.is_number())
    hz = value.get<float>();
  else if (value.is_string())
    hz = PitchOfName(value.get<std::string>());
  if (!(hz >= 1.f && hz <= 20000.f))
    Fail(pointer, "expected a pitch (Hz or a note name like \"C#5\"), got " + value.dump());
  return hz;
}

float SynthJson::PitchOfName(std::string_view name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return -1.f;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return -1.f;
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b')
    --semitone, ++i;
  // Exactly one digit must remain, so "C10" and "C#" are refused. The size test goes first and
  // keeps name[i] within the text.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1.f;
  // "C#5" gives (5 + 1) * 12 + 1 = 73, four semitones above A4 at 69, so about 554.4 Hz. "Cb4"
  // gives 60 - 1 = 59, the same as "B3".
  int midi = (name[i] - '0' + 1) * 12 + semitone;
  return 440.f * std::exp2(static_cast<float>(midi - 69) / 12.f);
}
