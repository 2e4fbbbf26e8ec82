#include "engine/app/ScenarioRunner.h"

#include <cmath>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WorldLimits.h"
#include "engine/input/Input.h"

using nlohmann::json;

namespace {
json Fail(const std::string& error) { return json{{"ok", false}, {"error", error}}; }
json Ok() { return json{{"ok", true}}; }

const json& Need(const json& cmd, const char* key) {
  if (!cmd.contains(key)) throw std::invalid_argument(std::string("missing \"") + key + "\"");
  return cmd[key];
}

/// A point in pixels or world units, each within the world's bounds.
bool ReadVec2(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  double x = j[0].get<double>(), y = j[1].get<double>();
  if (!(std::fabs(x) <= WorldLimits::kMaxCoordinate && std::fabs(y) <= WorldLimits::kMaxCoordinate)) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

/// A whole number from lo to hi; a number of another kind or size is refused, never cut to fit.
bool WholeNumber(const json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<std::int64_t>(j.get<std::uint64_t>());
  } else if (j.is_number_integer()) {
    out = j.get<std::int64_t>();
  } else {
    return false;
  }
  return out >= lo && out <= hi;
}

/// The optional whole number key of cmd, fallback when it is absent; throws when it is no whole
/// number from lo to hi, so that the command answers an error.
int OptionalInt(const json& cmd, const char* key, int fallback, int lo, int hi) {
  if (!cmd.contains(key)) return fallback;
  std::int64_t v = 0;
  if (!WholeNumber(cmd[key], lo, hi, v))
    throw std::invalid_argument(std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                                " to " + std::to_string(hi));
  return static_cast<int>(v);
}

float OptionalNumber(const json& cmd, const char* key, float fallback, float lo, float hi) {
  if (!cmd.contains(key)) return fallback;
  const json& v = cmd[key];
  if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi))
    throw std::invalid_argument(std::string("\"") + key + "\" must be a number from " + json(lo).dump() + " to " +
                                json(hi).dump());
  return static_cast<float>(v.get<double>());
}
}  // namespace

bool ScenarioRunner::Run(std::istream& in, std::ostream& out) {
  bool allOk = true;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    json answer = Execute(line);
    allOk = allOk && answer.value("ok", false);
    out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    out.flush();
  }
  return allOk;
}

json ScenarioRunner::Execute(const std::string& line) {
  json cmd;
  std::string error;
  if (!JsonText::Parse(line, cmd, error)) {
    // A syntax error shows the line; a line beyond the limits says which.
    if (error.rfind("not valid JSON", 0) == 0) return Fail("not a JSON line: " + line.substr(0, 60));
    return Fail("not a JSON line: " + error);
  }
  if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) return Fail("expected {\"cmd\": NAME, ...}");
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
    std::int64_t n = 0;
    if (!WholeNumber(Need(cmd, "n"), 0, frameLimit_, n))
      return Fail("\"n\" must be a whole number of frames from 0 to " + std::to_string(frameLimit_));
    return Frames(n);
  }
  if (name == "seconds") {
    const json& t = Need(cmd, "t");
    double most = static_cast<double>(frameLimit_) * frameTime_;
    if (!t.is_number() || !(t.get<double>() >= 0 && t.get<double>() <= most))
      return Fail("\"t\" must be a number of seconds from 0 to " + std::to_string(static_cast<long long>(most)) + " (" +
                  std::to_string(frameLimit_) + " frames)");
    return Seconds(t.get<double>());
  }
  if (name == "dt") {
    const json& v = Need(cmd, "value");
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
    if (cmd.contains("down") && !cmd["down"].is_boolean()) return Fail("\"down\" must be true or false");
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

json ScenarioRunner::Load(const json& cmd) {
  std::vector<std::string> errors;
  bool ok;
  if (cmd.contains("index")) {
    std::int64_t index = 0;
    if (!WholeNumber(cmd["index"], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), index))
      return Fail("\"index\" must be a build index");
    ok = engine_.LoadNow(static_cast<int>(index), &errors);
    if (ok && onLoad) onLoad(static_cast<int>(index), "", false);
  } else {
    const json& s = Need(cmd, "scene");
    if (!s.is_string()) return Fail("\"scene\" must be a file or scene name");
    if (cmd.contains("additive") && !cmd["additive"].is_boolean()) return Fail("\"additive\" must be true or false");
    bool additive = cmd.value("additive", false);
    ok = engine_.LoadNow(s.get<std::string>(), additive ? LoadSceneMode::Additive : LoadSceneMode::Single, &errors);
    if (ok && onLoad) onLoad(-1, s.get<std::string>(), additive);
  }
  if (!ok) {
    std::string all;
    for (auto& e : errors) all += (all.empty() ? "" : "; ") + e;
    return Fail(all);
  }
  auto scenes = engine_.loadedScenes();
  return json{{"ok", true}, {"scene", scenes.empty() ? "" : scenes.back()->name}};
}

json ScenarioRunner::Frames(std::int64_t n) {
  for (std::int64_t i = 0; i < n && !engine_.quitRequested(); ++i) {
    engine_.Frame(frameTime_);
    if (afterFrame) afterFrame();
  }
  return json{{"ok", true}, {"time", Time::time}, {"frame", Time::frameCount}};
}

json ScenarioRunner::Seconds(double t) {
  // Checked against the frame limit by the caller, so the count fits.
  return Frames(std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(t / frameTime_ - 1e-6))));
}

bool ScenarioRunner::ScreenPoint(const json& cmd, Vec2& out, std::string& error) {
  if (cmd.contains("screen")) {
    if (ReadVec2(cmd["screen"], out)) return true;
    error = "\"screen\" must be [x, y] in pixels, each within ±1000000";
    return false;
  }
  if (cmd.contains("world")) {
    Vec2 w;
    if (!ReadVec2(cmd["world"], w)) {
      error = "\"world\" must be [x, y], each within ±1000000";
      return false;
    }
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
    Input::touchMode = mode == "touch";
  }
  Vec2 p;
  std::string error;
  if (!ScreenPoint(cmd, p, error)) return Fail(error);
  Input::QueuePointer(act, p, OptionalInt(cmd, "button", 0, 0, 4));
  return Ok();
}

json ScenarioRunner::Touches(const json& cmd) {
  const json& list = Need(cmd, "list");
  if (!list.is_array()) return Fail("\"list\" must be a list of touches");
  std::vector<Touch> touches;
  for (auto& t : list) {
    if (!t.is_object()) return Fail("every touch must be an object");
    Touch touch;
    touch.fingerId = OptionalInt(t, "id", 0, 0, 1000);
    if (t.contains("phase") && !t["phase"].is_string()) return Fail("\"phase\" must be a touch phase");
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
    touch.pressure = OptionalNumber(t, "pressure", 1.f, 0.f, 1000.f);
    touch.tapCount = OptionalInt(t, "tapCount", 1, 0, 1000);
    touches.push_back(touch);
  }
  Input::QueueTouches(std::move(touches));
  return Ok();
}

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
    if (!TypeRegistry::Instance().Find(type)) return Fail("no registered type \"" + type + "\"");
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
