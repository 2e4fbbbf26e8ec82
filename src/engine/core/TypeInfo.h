#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Reflector.h"

class Object;
class Component;
class RefResolver;

/// A bindable operation: called with JSON arguments of the basic kinds, answering a JSON value.
struct MethodInfo {
  std::string name;
  std::vector<std::string> argTypes;
  std::string returnType;
  /// self is null for static operations; throws std::invalid_argument on a bad argument.
  std::function<nlohmann::json(Object* self, const std::vector<nlohmann::json>& args, RefResolver* refs)> invoke;
};

/// A registered static value of a class.
struct StaticInfo {
  std::string name;
  FieldAccess access;
};

/// A registered class: a component type (with a factory), or a class of statics and operations.
class TypeInfo final {
 public:
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<MethodInfo> methods;
  std::vector<MethodInfo> staticMethods;
  std::vector<StaticInfo> statics;
  std::string summary;

  bool isComponent() const { return static_cast<bool>(create); }
  /// The first method of the name taking that many arguments (any count when arity is negative).
  const MethodInfo* FindMethod(std::string_view n, int arity = -1) const;
  const MethodInfo* FindStaticMethod(std::string_view n, int arity = -1) const;
  const StaticInfo* FindStatic(std::string_view n) const;
};
