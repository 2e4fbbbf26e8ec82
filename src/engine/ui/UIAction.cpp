/*
 * Runs designer bindings: looks up a method by name and argument count on the target component and
 * calls it with JSON values. The InvokeAll overloads wrap an event's value in a list and hand it
 * to the actions in order. Invoke then chooses between the action's own arguments and the event's.
 */
#include "engine/ui/UIAction.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeInfo.h"

UIAction::UIAction() = default;
UIAction::UIAction(Ref<Component> target_, std::string method_, std::vector<nlohmann::json> args_)
    : target(std::move(target_)), method(std::move(method_)), args(std::move(args_)) {}
UIAction::UIAction(const UIAction& other) = default;
UIAction& UIAction::operator=(const UIAction& other) = default;
UIAction::~UIAction() = default;

void UIAction::Reflect(Reflector& r) {
  r.Field("target", target);
  r.Field("method", method);
  r.Field("args", args);
}

namespace {
void InvokeWith(const std::vector<UIAction>& actions, const std::vector<nlohmann::json>& values) {
  // Invoke logs standard exceptions instead of passing them on, so one failing action does not
  // keep the later ones from running.
  for (const UIAction& action : actions) action.Invoke(values);
}
}  // namespace

void UIAction::InvokeAll(const std::vector<UIAction>& actions) { InvokeWith(actions, {}); }
void UIAction::InvokeAll(const std::vector<UIAction>& actions, bool value) { InvokeWith(actions, {value}); }
void UIAction::InvokeAll(const std::vector<UIAction>& actions, float value) { InvokeWith(actions, {value}); }
void UIAction::InvokeAll(const std::vector<UIAction>& actions, const std::string& value) {
  InvokeWith(actions, {value});
}

void UIAction::Invoke(const std::vector<nlohmann::json>& eventValues) const {
  Component* self = target.get();
  const std::string what = "UI action \"" + method + "\"";
  if (!self) {
    Log::Error(what + ": its target does not exist");
    return;
  }
  ObjectPaths paths;
  const std::string where = " on " + paths.PathOf(self);
  const TypeInfo* info = self->typeInfo();
  if (!info) {
    Log::Error(what + where + ": the target's type is not registered");
    return;
  }
  const std::vector<nlohmann::json> none;
  // Arguments written in the binding replace the event's values entirely; the two are not
  // combined.
  const std::vector<nlohmann::json>* values = args.empty() ? &eventValues : &args;
  const MethodInfo* m = info->FindMethod(method, static_cast<int>(values->size()));
  // For a toggle's event the first lookup wants a method taking one value; if there is none, one
  // without parameters will do. A binding with arguments of its own gets no second try.
  if (!m && args.empty() && !eventValues.empty()) {
    // A click sound or a page switch bound to a value event does not want the value.
    values = &none;
    m = info->FindMethod(method, 0);
  }
  if (!m) {
    // After a second lookup values points at the empty list, so the message speaks of 0 arguments.
    Log::Error(what + where + ": " + info->name + " has no such method taking " + std::to_string(values->size()) +
               " arguments");
    return;
  }
  try {
    m->invoke(self, *values, &paths);
  } catch (const std::exception& e) {
    Log::Error(what + where + ": " + e.what());
  }
}
