/*
 * Drives the engine from a text stream of JSON commands, one a line, and answers each non-blank
 * line with one JSON line. Run hands the line to Execute, which parses it and passes it to
 * Dispatch; that picks the work by "cmd". A bad command ends as an answer with "ok" false, either
 * returned by Fail or thrown and caught in Execute, so a script goes on after it. Input commands
 * queue what they carry, and "frames" or "seconds" then runs the engine, at the frame duration
 * that "dt" last set.
 */
#include "engine/app/ScenarioRunner.h"

#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

using nlohmann::json;

namespace {
json Fail(const std::string& error) { return json{{"ok", false}, {"error", error}}; }
json Ok() { return json{{"ok", true}}; }

// Throws so that the command methods can use the result at once; Execute turns the exception into
// a failed answer. The reference points into cmd, so it is valid only as long as cmd is.
const json& Need(const json& cmd, const char* key) {
  if (!cmd.contains(key)) throw std::invalid_argument(std::string("missing \"") + key + "\"");
  return cmd[key];
}

bool ReadVec2(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}
}  // namespace

// Returns true only if every answer was ok; a failure does not stop the loop, and empty input
// gives true. Blank lines get no answer, so a caller that pairs answers with lines must not count
// them.
bool ScenarioRunner::Run(std::istream& in, std::ostream& out) {
  bool allOk = true;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    json answer = Execute(line);
    allOk = allOk && answer.value("ok", false);
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw out of Run. Such text can come from Execute, which quotes the first 60 bytes of a bad
    // line and may cut a character in two.
    out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // Flushed after each answer, so a program that waits for it before sending the next command is
    // not left waiting.
    out.flush();
  }
  return allOk;
}

json ScenarioRunner::Execute(const std::string& line) {
  json cmd = json::parse(line, nullptr, false);
  if (cmd.is_discarded()) return Fail("not a JSON line: " + line.substr(0, 60));
  if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) return Fail("expected {\"cmd\": NAME, ...}");
  // Also catches the type errors that json's value() throws, for example when "down" is given as a
  // text.
  try {
    return Dispatch(cmd);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

json ScenarioRunner::Dispatch(const json& cmd) {
  const std::string name = cmd["cmd"].get<std::string>();
  if (name == "load") return Load(cmd);
  if (name == "frames") {
    const json& n = Need(cmd, "n");
    if (!n.is_number_integer() || n.get<int>() < 0) return Fail("\"n\" must be a whole number of frames");
    return Frames(n.get<int>());
  }
  if (name == "seconds") {
    const json& t = Need(cmd, "t");
    if (!t.is_number() || t.get<double>() < 0) return Fail("\"t\" must be a number of seconds");
    return Seconds(t.get<double>());
  }
  if (name == "dt") {
    const json& v = Need(cmd, "value");
    // 0 is refused because Seconds divides by this value.
    if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > 1)
      return Fail("\"value\" must be in (0, 1] seconds");
    frameTime_ = v.get<float>();
    return Ok();
  }
  if (name == "pointer") return Pointer(cmd);
  if (name == "touches") return Touches(cmd);
  if (name == "key") {
    const json& k = Need(cmd, "key");
    if (!k.is_string()) return Fail("\"key\" must be a key name");
    Input::QueueKey(k.get<std::string>(), cmd.value("down", true));
    return Ok();
  }
  if (name == "text") {
    const json& t = Need(cmd, "text");
    if (!t.is_string()) return Fail("\"text\" must be a text");
    Input::QueueText(t.get<std::string>());
    return Ok();
  }
  if (name == "get") {
    const json& p = Need(cmd, "path");
    if (!p.is_string()) return Fail("\"path\" must be a text");
    json value;
    std::string error;
    if (!paths_.Get(p.get<std::string>(), value, error)) return Fail(error);
    return json{{"ok", true}, {"value", value}};
  }
  if (name == "set") {
    const json& p = Need(cmd, "path");
    if (!p.is_string()) return Fail("\"path\" must be a text");
    std::string error;
    if (!paths_.Set(p.get<std::string>(), Need(cmd, "value"), error)) return Fail(error);
    return Ok();
  }
  if (name == "call") return Call(cmd);
  if (name == "find") return Find(cmd);
  if (name == "log") return json{{"ok", true}, {"lines", Log::TakeRecent()}};
  if (name == "sounds") {
    // Without this hook the answer is an empty list, while "screenshot" without its hook fails.
    if (!Platform::takeSounds) return json{{"ok", true}, {"played", json::array()}};
    return json{{"ok", true}, {"played", Platform::takeSounds()}};
  }
  if (name == "screenshot") {
    const json& f = Need(cmd, "file");
    if (!f.is_string() || f.get<std::string>().empty()) return Fail("\"file\" must be a file name");
    if (!Platform::screenshot) return Fail("this build cannot render screenshots");
    std::string error;
    if (!Platform::screenshot(f.get<std::string>(), error)) return Fail(error);
    return json{{"ok", true}, {"file", f.get<std::string>()}};
  }
  return Fail("unknown command \"" + name + "\"");
}

// Loads by "index" if it is there, else by "scene". onLoad hears only of loads that worked, with
// -1 for the index when a name was used, the form ReplayEvent::Load takes too; an index load is
// reported as not additive.
json ScenarioRunner::Load(const json& cmd) {
  std::vector<std::string> errors;
  bool ok;
  if (cmd.contains("index")) {
    if (!cmd["index"].is_number_integer()) return Fail("\"index\" must be a build index");
    ok = engine_.LoadNow(cmd["index"].get<int>(), &errors);
    if (ok && onLoad) onLoad(cmd["index"].get<int>(), "", false);
  } else {
    const json& s = Need(cmd, "scene");
    if (!s.is_string()) return Fail("\"scene\" must be a file or scene name");
    bool additive = cmd.value("additive", false);
    ok = engine_.LoadNow(s.get<std::string>(), additive ? LoadSceneMode::Additive : LoadSceneMode::Single, &errors);
    if (ok && onLoad) onLoad(-1, s.get<std::string>(), additive);
  }
  if (!ok) {
    std::string all;
    for (auto& e : errors) all += (all.empty() ? "" : "; ") + e;
    return Fail(all);
  }
  // The answer names the last scene in the list, where RunOutcome names the first.
  auto scenes = engine_.loadedScenes();
  return json{{"ok", true}, {"scene", scenes.empty() ? "" : scenes.back()->name}};
}

json ScenarioRunner::Frames(int n) {
  // Quit is checked before each frame, so fewer than n may run with "ok" still true; "frame" in
  // the answer shows how far it got.
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) {
    engine_.Frame(frameTime_);
    if (afterFrame) afterFrame();
  }
  return json{{"ok", true}, {"time", Time::time}, {"frame", Time::frameCount}};
}

json ScenarioRunner::Seconds(double t) {
  // Rounds up, so 1 second at 0.3 gives 3.33 and runs 4 frames. The small subtraction absorbs
  // rounding: 0.7 stored as a float is just under 0.7, so 0.7 seconds gives about 1.00000002,
  // which would run 2 frames instead of 1.
  int n = static_cast<int>(std::ceil(t / frameTime_ - 1e-6));
  return Frames(n);
}

bool ScenarioRunner::ScreenPoint(const json& cmd, Vec2& out, std::string& error) {
  if (cmd.contains("screen")) {
    if (ReadVec2(cmd["screen"], out)) return true;
    error = "\"screen\" must be [x, y] in pixels";
    return false;
  }
  if (cmd.contains("world")) {
    Vec2 w;
    if (!ReadVec2(cmd["world"], w)) {
      error = "\"world\" must be [x, y]";
      return false;
    }
    // Without a converter installed the world point is taken as pixels unchanged.
    out = Input::worldToScreen ? Input::worldToScreen(w) : w;
    return true;
  }
  error = "give \"world\" or \"screen\"";
  return false;
}

json ScenarioRunner::Pointer(const json& cmd) {
  const json& a = Need(cmd, "action");
  std::string action = a.is_string() ? a.get<std::string>() : "";
  Input::PointerAction act;
  if (action == "down")
    act = Input::PointerAction::Down;
  else if (action == "move")
    act = Input::PointerAction::Move;
  else if (action == "up")
    act = Input::PointerAction::Up;
  else
    return Fail("\"action\" must be \"down\", \"move\" or \"up\"");
  if (cmd.contains("mode")) {
    std::string mode = cmd["mode"].is_string() ? cmd["mode"].get<std::string>() : "";
    if (mode != "mouse" && mode != "touch") return Fail("\"mode\" must be \"mouse\" or \"touch\"");
    // Stays set for later commands: one without "mode" leaves it as it is.
    Input::touchMode = mode == "touch";
  }
  Vec2 p;
  std::string error;
  if (!ScreenPoint(cmd, p, error)) return Fail(error);
  Input::QueuePointer(act, p, cmd.value("button", 0));
  return Ok();
}

// Builds the whole list before queueing it, so one bad touch means that none is queued. Unlike in
// a replay file, a missing "phase" counts as "Began", and the point may be given in world units.
json ScenarioRunner::Touches(const json& cmd) {
  const json& list = Need(cmd, "list");
  if (!list.is_array()) return Fail("\"list\" must be a list of touches");
  std::vector<Touch> touches;
  for (auto& t : list) {
    if (!t.is_object()) return Fail("every touch must be an object");
    Touch touch;
    touch.fingerId = t.value("id", 0);
    std::string phase = t.value("phase", std::string("Began"));
    static const std::pair<const char*, TouchPhase> phases[] = {{"Began", TouchPhase::Began},
                                                                {"Moved", TouchPhase::Moved},
                                                                {"Stationary", TouchPhase::Stationary},
                                                                {"Ended", TouchPhase::Ended},
                                                                {"Canceled", TouchPhase::Canceled}};
    bool known = false;
    for (auto& [n, p] : phases)
      if (phase == n) {
        touch.phase = p;
        known = true;
      }
    if (!known) return Fail("unknown touch phase \"" + phase + "\"");
    std::string error;
    if (!ScreenPoint(t, touch.position, error)) return Fail(error);
    if (t.contains("delta") && !ReadVec2(t["delta"], touch.deltaPosition)) return Fail("\"delta\" must be [x, y]");
    touch.pressure = t.value("pressure", 1.f);
    touch.tapCount = t.value("tapCount", 1);
    touches.push_back(touch);
  }
  Input::QueueTouches(std::move(touches));
  return Ok();
}

// Calls a registered operation, chosen by name and number of arguments. A path that is empty or
// begins with #, / or @ names an object, and anything else is a class whose static operation is
// called without an object.
json ScenarioRunner::Call(const json& cmd) {
  const json& p = Need(cmd, "path");
  const json& m = Need(cmd, "method");
  if (!p.is_string() || !m.is_string()) return Fail("\"path\" and \"method\" must be texts");
  std::vector<json> args;
  if (cmd.contains("args")) {
    if (!cmd["args"].is_array()) return Fail("\"args\" must be a list");
    for (auto& a : cmd["args"]) args.push_back(a);
  }
  const std::string path = p.get<std::string>();
  const std::string method = m.get<std::string>();
  int arity = static_cast<int>(args.size());
  if (!path.empty() && path[0] != '#' && path[0] != '/' && path[0] != '@') {
    const TypeInfo* info = TypeRegistry::Instance().Find(path);
    if (!info) return Fail("no registered class \"" + path + "\"");
    const MethodInfo* op = info->FindStaticMethod(method, arity);
    if (!op)
      return Fail(path + " has no static operation \"" + method + "\" taking " + std::to_string(arity) + " arguments");
    return json{{"ok", true}, {"value", op->invoke(nullptr, args, &paths_.paths())}};
  }
  std::string error;
  Object* target = paths_.ResolveObject(path, error);
  if (!target) return Fail(error);
  std::vector<Object*> candidates;
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    for (auto& c : go->components()) candidates.push_back(c.get());
  } else {
    candidates.push_back(target);
  }
  // For a game object the components are tried in order, and only the first with a matching
  // operation is called. An object that is no component has no type info here and is passed over.
  for (Object* o : candidates) {
    auto* comp = dynamic_cast<Component*>(o);
    const TypeInfo* info = comp ? comp->typeInfo() : nullptr;
    if (!info) continue;
    if (const MethodInfo* op = info->FindMethod(method, arity))
      return json{{"ok", true}, {"value", op->invoke(o, args, &paths_.paths())}};
  }
  return Fail("\"" + path + "\" has no operation \"" + method + "\" taking " + std::to_string(arity) + " arguments");
}

json ScenarioRunner::Find(const json& cmd) {
  json paths = json::array();
  if (cmd.contains("type")) {
    if (!cmd["type"].is_string()) return Fail("\"type\" must be a type name");
    std::string type = cmd["type"].get<std::string>();
    // An unknown type is an error, while a known one with no active component gives an empty list.
    if (!TypeRegistry::Instance().Find(type)) return Fail("no registered type \"" + type + "\"");
    // Only the name in the component's own type info is compared, never a base type's; an object
    // with two such components appears twice.
    for (Component* c : ObjectPaths::ActiveComponents())
      if (const TypeInfo* info = c->typeInfo(); info && info->name == type)
        paths.push_back(paths_.paths().PathOf(&c->gameObject()));
    return json{{"ok", true}, {"paths", paths}};
  }
  if (cmd.contains("tag")) {
    if (!cmd["tag"].is_string()) return Fail("\"tag\" must be a text");
    for (GameObject* g : GameObject::FindGameObjectsWithTag(cmd["tag"].get<std::string>()))
      if (g->activeInHierarchy()) paths.push_back(paths_.paths().PathOf(g));
    return json{{"ok", true}, {"paths", paths}};
  }
  return Fail("give \"type\" or \"tag\"");
}
