#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Reflector;

/// One designer binding of a widget event: a registered method of a component and its arguments,
/// written in a scene as {"target": "#menu:GameMenu", "method": "Open", "args": [1, "#ball"]}.
struct UIAction {
  Ref<Component> target;
  std::string method;
  /// Basic values (number, bool, text, object path "#id"), decoded by the method's parameter types.
  std::vector<nlohmann::json> args;

  // Out of line, as is everything that touches the values: widget headers then need no JSON code.
  UIAction();
  UIAction(Ref<Component> target, std::string method, std::vector<nlohmann::json> args);
  UIAction(const UIAction& other);
  UIAction& operator=(const UIAction& other);
  ~UIAction();

  void Reflect(Reflector& r);

  /// Calls the bound method. An action without arguments of its own passes the event's values, or
  /// none when the method takes none. Failures are logged, never thrown.
  void Invoke(const std::vector<nlohmann::json>& eventValues) const;

  /// Invokes each action with the values of one event.
  static void InvokeAll(const std::vector<UIAction>& actions);
  static void InvokeAll(const std::vector<UIAction>& actions, bool value);
  static void InvokeAll(const std::vector<UIAction>& actions, float value);
  static void InvokeAll(const std::vector<UIAction>& actions, const std::string& value);
};
