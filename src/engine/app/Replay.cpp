/*
 * Turns a recorded run into JSON text and back, with errors that name the place in the file. Parse
 * reads the header, the start, the frames and then the events, in that order because events are
 * checked against the frames already read. The Read helpers throw a Fault holding a JSON pointer;
 * Parse catches it and Located finds its line through JsonLines. Save and Load add the file access
 * and put the file's name before the error.
 */
#include "engine/app/Replay.h"

#include <fstream>
#include <sstream>

#include "engine/app/JsonLines.h"
#include "engine/app/ReplayNumbers.h"

using nlohmann::json;

namespace {
// Bounds the list ReadFrames builds, about 400 MB of floats at most, and lets the count fit an
// int.
constexpr int kMaxFrames = 100'000'000;

/// A fault found in a parsed file: the JSON pointer of the field and why.
struct Fault {
  std::string field, error;
};

std::string Located(const JsonLines& lines, const Fault& f) {
  // A missing field has no line of its own, so LineOf falls back to its holder; for a top-level
  // field that is the line of the opening brace.
  int line = lines.LineOf(f.field);
  std::string where = line > 0 ? "line " + std::to_string(line) + ": " : "";
  return where + (f.field.empty() ? "" : f.field + ": ") + f.error;
}

/// The runs of equal frame times: [[count, seconds], ...].
json FrameTimeRuns(const std::vector<float>& times) {
  // Joins only neighbours that are exactly equal: times a, a, b, a give runs of 2, 1 and 1.
  // ReadFrames expands them again.
  json runs = json::array();
  for (std::size_t i = 0; i < times.size();) {
    std::size_t j = i;
    while (j < times.size() && times[j] == times[i]) ++j;
    runs.push_back({j - i, ReplayNumbers::Compact(times[i])});
    i = j;
  }
  return runs;
}

const json& Need(const json& doc, const char* key) {
  // The test must come first, because operator[] on a const json requires the key to exist.
  if (!doc.contains(key)) throw Fault{std::string("/") + key, "missing"};
  return doc[key];
}

std::string NeedText(const json& doc, const char* key) {
  const json& v = Need(doc, key);
  if (!v.is_string()) throw Fault{std::string("/") + key, "expected a text"};
  return v.get<std::string>();
}

void ReadHeader(const json& doc, Replay& r) {
  const json& format = Need(doc, "replay");
  if (!format.is_number_integer()) throw Fault{"/replay", "expected the format number"};
  if (format.get<long long>() != Replay::kFormat)
    throw Fault{"/replay", "format " + format.dump() + " is not the format " + std::to_string(Replay::kFormat) +
                               " this build reads"};
  r.game = NeedText(doc, "game");
  r.content = NeedText(doc, "content");
  const json& seed = Need(doc, "seed");
  // The parser stores a whole number without a minus sign as unsigned, so the type test turns away
  // negatives and fractions. The size is compared before the value is narrowed to 32 bits.
  if (!seed.is_number_unsigned() || seed.get<unsigned long long>() > 0xffffffffull)
    throw Fault{"/seed", "expected a seed from 0 to 4294967295"};
  r.seed = seed.get<std::uint32_t>();
  r.language = NeedText(doc, "language");
  const json& screen = Need(doc, "screen");
  // Kind and length are tested before the elements are read as numbers, so the order of these
  // conditions matters.
  if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() || !screen[1].is_number_integer() ||
      screen[0].get<int>() < 1 || screen[1].get<int>() < 1 || screen[0].get<int>() > 16384 ||
      screen[1].get<int>() > 16384)
    throw Fault{"/screen", "expected [width, height] in pixels"};
  r.width = screen[0].get<int>();
  r.height = screen[1].get<int>();
  const json& store = Need(doc, "store");
  if (!store.is_object()) throw Fault{"/store", "expected the saved values by key"};
  for (auto& [key, value] : store.items())
    if (!value.is_number() && !value.is_string())
      throw Fault{"/store/" + key, "expected a whole number, a number or a text"};
  r.store = store;
}

void ReadStart(const json& doc, Replay& r) {
  // The file holds only the content of a load event. Wrapping it as an event of frame 1 lets
  // ReplayEvent::FromJson check it; Dump does the reverse by taking "load" out of the event.
  json wrapped = {{"f", 1}, {"load", Need(doc, "start")}};
  std::string field, error;
  if (!ReplayEvent::FromJson(wrapped, r.start, field, error)) {
    // The wrapper's key is not in the file, so its five characters are cut: a fault at /load/x is
    // reported at /start/x.
    if (field.rfind("/load", 0) == 0) field.erase(0, 5);
    throw Fault{"/start" + field, error};
  }
}

void ReadFrames(const json& doc, Replay& r) {
  const json& frames = Need(doc, "frames");
  if (!frames.is_number_integer() || frames.get<long long>() < 0 || frames.get<long long>() > kMaxFrames)
    throw Fault{"/frames", "expected a number of frames"};
  const int count = frames.get<int>();
  const json& dt = Need(doc, "dt");
  if (!dt.is_array()) throw Fault{"/dt", "expected runs of frame times, [[count, seconds], ...]"};
  r.frameTimes.clear();
  for (std::size_t i = 0; i < dt.size(); ++i) {
    const json& run = dt[i];
    const std::string at = "/dt/" + std::to_string(i);
    if (!run.is_array() || run.size() != 2 || !run[0].is_number_integer() || !run[1].is_number())
      throw Fault{at, "expected [count, seconds]"};
    long long n = run[0].get<long long>();
    double seconds = run[1].get<double>();
    // Compared with the frames still open before anything is inserted, so the list cannot outgrow
    // count. With a count of 5 and 3 frames read, a run of 3 is refused, as only 2 are left.
    if (n < 1 || n > count - static_cast<long long>(r.frameTimes.size()))
      throw Fault{at + "/0", "the runs give more frames than the " + std::to_string(count) + " of \"frames\""};
    if (!(seconds > 0 && seconds <= 10)) throw Fault{at + "/1", "a frame lasts more than 0 and at most 10 seconds"};
    r.frameTimes.insert(r.frameTimes.end(), static_cast<std::size_t>(n), static_cast<float>(seconds));
  }
  // Too many frames were refused in the loop, so only too few can get here.
  if (static_cast<int>(r.frameTimes.size()) != count)
    throw Fault{"/dt", "the runs give " + std::to_string(r.frameTimes.size()) + " frames, \"frames\" says " +
                           std::to_string(count) + " (is the file cut short?)"};
}

void ReadEvents(const json& doc, Replay& r) {
  const json& events = Need(doc, "events");
  if (!events.is_array()) throw Fault{"/events", "expected a list of events"};
  r.events.clear();
  // Starting at 1 also refuses events of frame 0 or below. Several events may share a frame and
  // keep their order in the file.
  int last = 1;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string at = "/events/" + std::to_string(i);
    ReplayEvent e;
    std::string field, error;
    if (!ReplayEvent::FromJson(events[i], e, field, error)) throw Fault{at + field, error};
    if (e.frame < last) throw Fault{at + "/f", "events go in frame order; this one comes before the one above"};
    if (e.frame > r.frames())
      throw Fault{at + "/f", "frame " + std::to_string(e.frame) + " is past the " + std::to_string(r.frames()) +
                                 " frames of the run"};
    last = e.frame;
    r.events.push_back(std::move(e));
  }
}
}  // namespace

std::string Replay::StartName() const {
  // A negative loadIndex means the start is given by scene name.
  return start.loadIndex >= 0 ? "index " + std::to_string(start.loadIndex) : start.loadScene;
}

// Puts the text together by hand, which fixes the order of the keys and gives each event its own
// line. Texts go through dump() for quoting and escaping; it throws on text that is not valid
// UTF-8.
std::string Replay::Dump() const {
  nlohmann::ordered_json startLoad = start.ToJson()["load"];
  std::ostringstream out;
  out << "{\"replay\": " << kFormat << ",\n";
  out << " \"game\": " << json(game).dump() << ",\n";
  out << " \"content\": " << json(content).dump() << ",\n";
  out << " \"seed\": " << seed << ",\n";
  out << " \"language\": " << json(language).dump() << ",\n";
  out << " \"screen\": [" << width << ", " << height << "],\n";
  out << " \"start\": " << startLoad.dump() << ",\n";
  out << " \"store\": " << store.dump() << ",\n";
  out << " \"frames\": " << frames() << ",\n";
  out << " \"dt\": " << FrameTimeRuns(frameTimes).dump() << ",\n";
  out << " \"events\": [";
  for (std::size_t i = 0; i < events.size(); ++i) out << (i ? ",\n  " : "\n  ") << events[i].ToJson().dump();
  out << (events.empty() ? "]" : "\n ]");
  // A null outcome is left out altogether, and Parse accepts a file without one.
  if (!outcome.is_null()) out << ",\n \"outcome\": " << outcome.dump();
  out << "\n}\n";
  return out.str();
}

bool Replay::Parse(std::string_view text, Replay& out, std::string& error) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    // The library counts bytes from 1 while LineColumn takes an offset from 0, hence the step
    // back; a byte of 0 stays at the start.
    auto [line, column] = JsonLines::LineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    std::string why = e.what();
    // The library's own text repeats where it is; keep only why.
    if (auto colon = why.find(": ", why.find("parse error")); colon != std::string::npos) why.erase(0, colon + 2);
    // True when the parser stopped at the last byte or beyond it, as it does when closing brackets
    // are missing.
    bool cut = e.byte >= text.size();
    error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why +
            (cut ? " (the file ends here: is it cut short?)" : "");
    return false;
  }
  // Reads the text a second time, because the parsed document does not keep line numbers.
  JsonLines lines(text);
  try {
    if (!doc.is_object()) throw Fault{"", "a replay is a JSON object"};
    // Filled aside and moved to out only after every part has passed, so a failed Parse leaves out
    // unchanged.
    Replay r;
    ReadHeader(doc, r);
    ReadStart(doc, r);
    ReadFrames(doc, r);
    ReadEvents(doc, r);
    if (doc.contains("outcome")) {
      if (!doc["outcome"].is_object() && !doc["outcome"].is_null())
        throw Fault{"/outcome", "expected the outcome object"};
      r.outcome = doc["outcome"];
    }
    out = std::move(r);
    return true;
  } catch (const Fault& f) {
    error = Located(lines, f);
    return false;
  }
}

bool Replay::Save(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = file.string() + ": cannot write the replay";
    return false;
  }
  out << Dump();
  // Closing flushes what is still buffered, so a write error such as a full disk may show only in
  // the test after it.
  out.close();
  if (!out) {
    error = file.string() + ": writing the replay failed";
    return false;
  }
  return true;
}

bool Replay::Load(const std::filesystem::path& file, Replay& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot open the replay";
    return false;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which Parse reports as an error.
  text << in.rdbuf();
  if (!Parse(text.str(), out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}
