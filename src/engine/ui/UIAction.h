#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"

/// One designer binding of a widget event: a registered method of a component and its arguments,
/// written in a scene as {"target": "#menu:GameMenu", "method": "Open", "args": [1, "#ball"]}.
struct UIAction {
  Ref<Component> target;
  std::string method;
  /// Basic values (number, bool, text, object path "#id"), decoded by the method's parameter types.
  std::vector<nlohmann::json> args;

  void Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("method", method);
    r.Field("args", args);
  }

  /// Calls the bound method. An action without arguments of its own passes the event's values, or
  /// none when the method takes none. Failures are logged, never thrown.
  void Invoke(const std::vector<nlohmann::json>& eventValues) const;
};
