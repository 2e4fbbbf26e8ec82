#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/core/TypeDesc.h"

class Object;
class Component;
class RefResolver;

/// The JSON arguments of one call, decoded one at a time into typed values. Kept out of line so
/// that the binding templates, instantiated in every registering source, need no JSON code.
class MethodArgs final {
 public:
  MethodArgs(const std::vector<nlohmann::json>& values, RefResolver* refs) : values_(values), refs_(refs) {}
  std::size_t size() const;
  /// Decodes argument index into value; throws std::invalid_argument naming "/args/index".
  void Decode(std::size_t index, const TypeDesc& type, void* value) const;

 private:
  const std::vector<nlohmann::json>& values_;
  RefResolver* refs_;
};

/// Where a bound call puts what it answers.
class MethodResult final {
 public:
  MethodResult(nlohmann::json& out, RefResolver* refs) : out_(out), refs_(refs) {}
  void Set(const TypeDesc& type, const void* value);
  /// An object answers with its path (with a resolver) or its name; null without one.
  void SetObject(const Object* object);

 private:
  nlohmann::json& out_;
  RefResolver* refs_;
};

/// A bindable operation: called with JSON arguments of the basic kinds, answering a JSON value.
struct MethodInfo {
  std::string name;
  std::vector<std::string> argTypes;
  std::string returnType;
  /// The bound call; leaves result null for operations answering nothing.
  std::function<void(Object* self, const MethodArgs& args, MethodResult& result)> call;

  /// self is null for static operations; throws std::invalid_argument on a bad argument.
  nlohmann::json invoke(Object* self, const std::vector<nlohmann::json>& args, RefResolver* refs) const;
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
