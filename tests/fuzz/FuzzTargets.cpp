/*
 * Feeds arbitrary bytes to six readers of outside input and lets a crash, an escaping exception or
 * a call to Fault mark a failure. Input that a reader refuses is a normal outcome; Fault is for a
 * wrong result, such as a written value that does not read back. The targets run again and again
 * in one process, so those that use the log or the input state clear them first, since both are
 * static and outlive a call.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/ScenarioRunner.h"
#include "engine/audio/SynthError.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/ValueCodec.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidbodyType2D.h"
#include "game/progress/Base64.h"
#include "game/progress/DictionaryClass.h"
#include "game/progress/SerializationClass.h"

namespace {
using nlohmann::json;

// Logs are kept in memory for the runner's "log"; a fuzzer writes millions of lines.
void QuietLog() {
  Log::SetEchoToStderr(false);
  // The returned lines are dropped: taking them is what empties the store, so it does not grow
  // from one input to the next.
  Log::TakeRecent();
}

// A fault the harness found in what a reader gave back (not in what it was given).
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  // Aborting, unlike throwing, cannot be swallowed by a catch block on the way out, so the fuzzer
  // sees a crash.
  std::abort();
}

// The element type of Everything::parts, so that decoding also goes through a list of nested
// records. The default wait of 0 lies inside its range, which a default Part needs in order to
// read back without an error.
struct Part {
  std::string name;
  Vec2 point;
  float wait = 0.f;
  void Reflect(Reflector& r) {
    r.Field("name", name, FieldNames::Sprite);
    r.Field("point", point);
    r.Field("wait", wait, FieldRange{0, 10});
  }
};

struct Everything {
  int count = 0;
  float speed = 0.f;
  bool flag = false;
  std::string text;
  Vec2 offset;
  Vec3 place;
  Color colour;
  Curve curve;
  RigidbodyType2D kind = RigidbodyType2D::Dynamic;
  std::vector<std::vector<Vec2>> paths;
  std::vector<Part> parts;
  Ref<GameObject> target;
  void Reflect(Reflector& r) {
    // The upper bound of 1e9 is below 2147483647, so a number within the range fits a 32-bit int.
    r.Field("count", count, FieldRange{-5, 1e9});
    r.Field("speed", speed);
    r.Field("flag", flag);
    r.Field("text", text);
    r.Field("offset", offset);
    r.Field("place", place);
    r.Field("colour", colour);
    r.Field("curve", curve);
    r.Field("kind", kind);
    r.Field("paths", paths);
    r.Field("parts", parts);
    r.Field("target", target);
  }
};
}  // namespace

void FuzzTargets::SceneLoader(std::string_view data) {
  QuietLog();
  // Built once per process; the process id keeps fuzzers running side by side from overwriting
  // each other's input.
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("holeshot-fuzz-scene-" + std::to_string(getpid()) + ".json");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // check opens the file. Truncation drops the tail of a longer earlier input.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
  ::SceneLoader loader(content);
  // The answer depends on the length alone, so both outcomes are reached without real assets:
  // "abc" gives an empty text, "ab" gives "no such ab".
  loader.SetNameCheck(
      [](FieldNames, const std::string& name) { return name.size() % 2 ? std::string() : "no such " + name; });
  std::vector<std::string> errors;
  loader.Check(file, errors);
  for (const std::string& e : errors)
    if (e.empty()) Fault("an empty error line");
}

void FuzzTargets::ValueCodec(std::string_view data) {
  json j;
  std::string error;
  if (!JsonText::Parse(data, j, error)) return;
  ::ValueCodec::Describe(j);
  Everything value;
  // Errors from the first decoding are expected and not looked at; only the second decoding has to
  // be free of them.
  std::vector<ValueError> errors;
  ::ValueCodec::FromJson(TypeOf<Everything>(), &value, j, nullptr, "", errors);
  // Whatever was decoded writes out as a value that reads back without a fault.
  json written = ::ValueCodec::ToJson(TypeOf<Everything>(), &value, nullptr);
  // A fresh record, so nothing left over from the first decoding can hide a field that fails to
  // read back.
  Everything again;
  std::vector<ValueError> none;
  ::ValueCodec::FromJson(TypeOf<Everything>(), &again, written, nullptr, "", none);
  if (!none.empty()) Fault(("a written value does not read back: " + none[0].pointer + ": " + none[0].message).c_str());
}

void FuzzTargets::SoundDefinitions(std::string_view data) {
  json doc;
  std::string error;
  if (!JsonText::Parse(data, doc, error)) return;
  std::vector<std::pair<const json*, std::string>> definitions;
  // The contains test must come before doc["clips"], because on a non-const object that operator
  // would insert a missing key. A "clips" that is not an array falls to the other branch, and the
  // whole document is read as one definition.
  if (doc.is_object() && doc.contains("clips") && doc["clips"].is_array())
    for (std::size_t i = 0; i < doc["clips"].size(); ++i)
      definitions.push_back({&doc["clips"][i], "/clips/" + std::to_string(i)});
  else
    definitions.push_back({&doc, ""});
  for (auto& [definition, pointer] : definitions) {
    // The try block sits inside the loop, so one refused definition does not keep the later ones
    // from being read.
    try {
      SynthScore score = Synthesizer::Read(*definition, pointer);
      // Rendering is checked on short clips; the reader bounds the long ones.
      double voice = 0.0;
      for (auto& part : score.parts) voice += static_cast<double>(part.notes.size());
      // Both limits keep a single input fast. Notes are summed over the parts, so two parts of 40
      // notes make 80 and are read but not rendered.
      if (score.length <= 2.0 && voice <= 64) Synthesizer::Render(score);
    } catch (const SynthError&) {
      // A definition that cannot be rendered says where; any other exception escapes as a fault.
    }
  }
}

void FuzzTargets::StoreIndex(std::string_view data) {
  // The saved text as the game reads it, and the bytes as a document of their own.
  std::string error;
  DictionaryClass saved;
  if (std::optional<std::string> xml = Base64::Decode(data)) saved.ReadXml(*xml, error);
  DictionaryClass raw;
  // The written text is thrown away; the call is there to show that whatever was read can also be
  // written.
  if (raw.ReadXml(data, error)) raw.WriteXml();
  // Any bytes go through base64 and back unchanged.
  std::optional<std::string> back = Base64::Decode(Base64::Encode(data));
  if (!back || *back != data) Fault("base64 does not give back the bytes it was given");
}

void FuzzTargets::ScoreTable(std::string_view data) {
  QuietLog();
  SerializationClass table;
  table.Load(data);
  std::string text = SerializationClass::Save(table.innerdata);
  SerializationClass again;
  // The two tables are not compared: the check is that text made by Save can be loaded without a
  // crash.
  again.Load(text);
  QuietLog();
}

void FuzzTargets::RunnerCommands(std::string_view data) {
  QuietLog();
  Input::Reset();
  Engine engine(fixtures);
  ScenarioRunner runner(engine);
  runner.SetFrameLimit(30);
  std::istringstream lines{std::string(data)};
  int count = 0;
  // The count is tested before the next line is read, so at most 64 lines run, and blank ones
  // count too.
  for (std::string line; count < 64 && std::getline(lines, line); ++count) {
    json answer = runner.Execute(line);
    if (!answer.is_object() || !answer.contains("ok")) Fault("an answer without \"ok\"");
    // The answer may repeat bytes that are not valid UTF-8, on which a strict dump throws; the
    // replace handler substitutes them instead.
    answer.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  Input::Reset();
  QuietLog();
}
