/*
 * Turns replay events into JSON and back, and compares them. ToJson writes the frame, then the one
 * key that names the kind and its fields, leaving out several values when they equal the defaults
 * FromJson fills in, so the defaults on the two sides must stay the same. FromJson reads through
 * Reader, whose methods throw a Fault at the first wrong field; code that reads a nested object
 * puts its path in front on the way up, and FromJson turns the Fault into its field and error
 * results. Both directions take action and phase names from the same tables.
 */
#include "engine/app/ReplayEvent.h"

#include <array>
#include <utility>

#include "engine/app/ReplayNumbers.h"

using nlohmann::json;

namespace {
// These names are part of the file format: ActionName writes them and Reader::Action looks them
// up, so renaming one makes existing events that use it fail to parse.
constexpr std::array<std::pair<const char*, InputEvent::Action>, 3> kActions{
    {{"down", InputEvent::Action::Down}, {"move", InputEvent::Action::Move}, {"up", InputEvent::Action::Up}}};
constexpr std::array<std::pair<const char*, TouchPhase>, 5> kPhases{{{"Began", TouchPhase::Began},
                                                                     {"Moved", TouchPhase::Moved},
                                                                     {"Stationary", TouchPhase::Stationary},
                                                                     {"Ended", TouchPhase::Ended},
                                                                     {"Canceled", TouchPhase::Canceled}}};
/// The keys that say what an event is; exactly one of them is in each.
constexpr std::array<const char*, 10> kKinds{"pointer", "finger", "key",    "text", "scroll",
                                             "touches", "pause",  "screen", "load", "wheel"};

const char* ActionName(InputEvent::Action a) {
  for (auto& [name, value] : kActions)
    if (value == a) return name;
  // Reached only by a value that is not in the table, so a new action needs its row there or it is
  // written as "down".
  return "down";
}
const char* PhaseName(TouchPhase p) {
  for (auto& [name, value] : kPhases)
    if (value == p) return name;
  return "Began";
}

nlohmann::ordered_json Point(Vec2 v) {
  return nlohmann::ordered_json::array({ReplayNumbers::Compact(v.x), ReplayNumbers::Compact(v.y)});
}

/// Reads the fields of one event, throwing the field at fault with the reason.
class Reader {
 public:
  // The field is a JSON pointer relative to the object being read, such as "/at"; callers that
  // read a nested object put their own path in front of it.
  struct Fault {
    std::string field, error;
  };
  explicit Reader(const json& j) : j_(j) {}

  // The presence check comes first because operator[] on a const json has no defined result for a
  // key that is absent.
  const json& Need(const char* key) const {
    if (!j_.contains(key)) throw Fault{std::string("/") + key, "missing"};
    return j_[key];
  }
  std::string Text(const char* key) const {
    const json& v = Need(key);
    if (!v.is_string()) throw Fault{std::string("/") + key, "expected a text"};
    return v.get<std::string>();
  }
  bool Bool(const char* key, bool fallback) const {
    if (!j_.contains(key)) return fallback;
    if (!j_[key].is_boolean()) throw Fault{std::string("/") + key, "expected true or false"};
    return j_[key].get<bool>();
  }
  // A missing key gives the fallback, while a key of the wrong type is a fault; 3.0 is refused
  // too, since the JSON parser keeps it as a float.
  int Int(const char* key, int fallback) const {
    if (!j_.contains(key)) return fallback;
    if (!j_[key].is_number_integer()) throw Fault{std::string("/") + key, "expected a whole number"};
    return j_[key].get<int>();
  }
  float Float(const char* key, float fallback) const {
    if (!j_.contains(key)) return fallback;
    if (!j_[key].is_number()) throw Fault{std::string("/") + key, "expected a number"};
    return j_[key].get<float>();
  }
  Vec2 Point(const char* key) const { return PointOf(Need(key), std::string("/") + key); }
  static Vec2 PointOf(const json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) throw Fault{field, "expected [x, y]"};
    return {v[0].get<float>(), v[1].get<float>()};
  }
  InputEvent::Action Action(const char* key) const {
    std::string name = Text(key);
    for (auto& [n, a] : kActions)
      if (name == n) return a;
    throw Fault{std::string("/") + key, "expected \"down\", \"move\" or \"up\", got \"" + name + "\""};
  }

 private:
  // Held by reference, so the JSON value must outlive the Reader.
  const json& j_;
};

// Reads each element with a Reader of its own, so faults inside it start from the touch and get
// the list path added here; an empty list is valid and gives no touches.
std::vector<Touch> ReadTouches(const json& list) {
  if (!list.is_array()) throw Reader::Fault{"/touches", "expected a list of touches"};
  std::vector<Touch> touches;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/touches/" + std::to_string(i);
    if (!list[i].is_object()) throw Reader::Fault{at, "expected a touch object"};
    Reader r(list[i]);
    Touch t;
    try {
      t.fingerId = r.Int("id", 0);
      std::string phase = r.Text("phase");
      bool known = false;
      for (auto& [n, p] : kPhases)
        if (phase == n) {
          t.phase = p;
          known = true;
        }
      if (!known) throw Reader::Fault{"/phase", "unknown touch phase \"" + phase + "\""};
      t.position = r.Point("at");
      if (list[i].contains("delta")) t.deltaPosition = r.Point("delta");
      t.pressure = r.Float("pressure", 1.f);
      t.tapCount = r.Int("tapCount", 1);
    } catch (Reader::Fault& f) {
      // Caught by non-const reference, so the bare throw passes on the changed object: in the
      // third touch "/phase" becomes "/touches/2/phase".
      f.field = at + f.field;
      throw;
    }
    touches.push_back(t);
  }
  return touches;
}
}  // namespace

ReplayEvent ReplayEvent::Load(int frame, int buildIndex, std::string scene, bool additive) {
  ReplayEvent e;
  e.frame = frame;
  e.kind = Kind::Load;
  e.loadIndex = buildIndex;
  e.loadScene = std::move(scene);
  e.additive = additive;
  return e;
}

// ordered_json keeps the keys in the order they are added, which is what puts "f" first on the
// line.
nlohmann::ordered_json ReplayEvent::ToJson() const {
  nlohmann::ordered_json j = {{"f", frame}};
  switch (kind) {
    case Kind::Input:
      switch (input.kind) {
        case InputEvent::Kind::Pointer:
          j["pointer"] = ActionName(input.action);
          j["at"] = Point(input.position);
          if (input.id != 0) j["button"] = input.id;
          break;
        case InputEvent::Kind::Finger:
          j["finger"] = ActionName(input.action);
          j["id"] = input.id;
          j["at"] = Point(input.position);
          if (input.pressure != 1.f) j["pressure"] = ReplayNumbers::Compact(input.pressure);
          break;
        case InputEvent::Kind::Key:
          j["key"] = input.text;
          j["down"] = input.down;
          break;
        case InputEvent::Kind::Text:
          j["text"] = input.text;
          break;
        case InputEvent::Kind::Scroll:
          j["wheel"] = Point(input.position);
          break;
      }
      break;
    case Kind::Touches: {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const Touch& t : touches) {
        nlohmann::ordered_json tj = {{"id", t.fingerId}, {"phase", PhaseName(t.phase)}, {"at", Point(t.position)}};
        if (t.deltaPosition != Vec2{}) tj["delta"] = Point(t.deltaPosition);
        if (t.pressure != 1.f) tj["pressure"] = ReplayNumbers::Compact(t.pressure);
        if (t.tapCount != 1) tj["tapCount"] = t.tapCount;
        list.push_back(tj);
      }
      j["touches"] = list;
      break;
    }
    case Kind::Pause:
      j["pause"] = paused;
      break;
    case Kind::Screen:
      // Two plain integers in braces make a JSON array, whereas braced pairs that begin with a
      // text, as in the first line of this method, make an object.
      j["screen"] = {width, height};
      break;
    case Kind::Load: {
      // A non-negative index wins over the name, so only one of the two is written.
      nlohmann::ordered_json load =
          loadIndex >= 0 ? nlohmann::ordered_json{{"index", loadIndex}} : nlohmann::ordered_json{{"scene", loadScene}};
      if (additive) load["additive"] = true;
      j["load"] = load;
      break;
    }
  }
  return j;
}

// Fills a local event and moves it to out only at the end, so a failed read leaves out untouched.
// Field and error are written only on failure.
bool ReplayEvent::FromJson(const json& j, ReplayEvent& out, std::string& field, std::string& error) {
  if (!j.is_object()) {
    field.clear();
    error = "expected an event object";
    return false;
  }
  try {
    Reader r(j);
    ReplayEvent e;
    const json& f = r.Need("f");
    // The range is checked as long long before narrowing to int, so 3000000000 is refused instead
    // of wrapping to another frame.
    if (!f.is_number_integer() || f.get<long long>() < 1 || f.get<long long>() > 1'000'000'000)
      throw Reader::Fault{"/f", "expected a frame number from 1"};
    e.frame = f.get<int>();
    const char* kind = nullptr;
    for (const char* k : kKinds)
      if (j.contains(k)) {
        // {"f": 3, "key": "a", "text": "b"} sets kind to "key" and then faults at "/text", because
        // the scan follows the order of kKinds and not that of the file.
        if (kind)
          throw Reader::Fault{std::string("/") + k, std::string("an event is one thing; it has \"") + kind + "\" too"};
        kind = k;
      }
    if (!kind)
      throw Reader::Fault{"", "says neither pointer, finger, key, text, wheel, touches, pause, screen nor load"};
    const std::string name = kind;
    if (name == "pointer" || name == "finger") {
      e.input.kind = name == "pointer" ? InputEvent::Kind::Pointer : InputEvent::Kind::Finger;
      e.input.action = r.Action(kind);
      e.input.position = r.Point("at");
      // One member carries both numbers: the button of a pointer and the id of a finger.
      e.input.id = r.Int(name == "pointer" ? "button" : "id", 0);
      e.input.pressure = r.Float("pressure", 1.f);
    } else if (name == "key") {
      e.input.kind = InputEvent::Kind::Key;
      e.input.text = r.Text("key");
      e.input.down = r.Bool("down", true);
    } else if (name == "text") {
      e.input.kind = InputEvent::Kind::Text;
      e.input.text = r.Text("text");
    } else if (name == "wheel") {
      e.input.kind = InputEvent::Kind::Scroll;
      e.input.action = InputEvent::Action::Move;
      e.input.position = r.Point("wheel");
    } else if (name == "touches") {
      e.kind = Kind::Touches;
      e.touches = ReadTouches(j["touches"]);
    } else if (name == "pause") {
      e.kind = Kind::Pause;
      e.paused = r.Bool("pause", true);
    } else if (name == "screen") {
      e.kind = Kind::Screen;
      const json& s = j["screen"];
      // Type and size are tested before the elements are read, and || stops at the first failure,
      // so s[0] and s[1] are touched only in a list of two.
      if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
          s[0].get<int>() < 1 || s[1].get<int>() < 1 || s[0].get<int>() > 16384 || s[1].get<int>() > 16384)
        throw Reader::Fault{"/screen", "expected [width, height] in pixels"};
      e.width = s[0].get<int>();
      e.height = s[1].get<int>();
    } else {
      e.kind = Kind::Load;
      const json& l = j["load"];
      if (!l.is_object()) throw Reader::Fault{"/load", "expected {\"index\": N} or {\"scene\": NAME}"};
      Reader lr(l);
      try {
        // "index" is looked at first, so a "scene" beside it is ignored; without either, Need
        // reports "/load/scene" as missing.
        if (l.contains("index")) {
          e.loadIndex = lr.Int("index", -1);
          if (e.loadIndex < 0) throw Reader::Fault{"/index", "expected a build index"};
        } else {
          e.loadScene = lr.Text("scene");
        }
        e.additive = lr.Bool("additive", false);
      } catch (Reader::Fault& fault) {
        fault.field = "/load" + fault.field;
        throw;
      }
    }
    out = std::move(e);
    return true;
  } catch (const Reader::Fault& fault) {
    field = fault.field;
    error = fault.error;
    return false;
  }
}

// Compares only the fields its kind uses, so two Pause events that differ in width are still
// equal.
bool ReplayEvent::operator==(const ReplayEvent& o) const {
  if (frame != o.frame || kind != o.kind) return false;
  switch (kind) {
    case Kind::Input:
      return input == o.input;
    case Kind::Touches:
      if (touches.size() != o.touches.size()) return false;
      for (std::size_t i = 0; i < touches.size(); ++i) {
        const Touch &a = touches[i], &b = o.touches[i];
        if (a.fingerId != b.fingerId || a.phase != b.phase || a.position != b.position ||
            a.deltaPosition != b.deltaPosition || a.pressure != b.pressure || a.tapCount != b.tapCount)
          return false;
      }
      return true;
    case Kind::Pause:
      return paused == o.paused;
    case Kind::Screen:
      return width == o.width && height == o.height;
    case Kind::Load:
      return loadIndex == o.loadIndex && loadScene == o.loadScene && additive == o.additive;
  }
  return false;
}
