#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/MethodBinder.h"
#include "engine/core/TypeInfo.h"

class Component;

/// Every registered component type and class of statics, by name.
class TypeRegistry final {
 public:
  static TypeRegistry& Instance();

  template <class T>
  bool AddComponent(std::string name) {
    TypeInfo& info = Add(std::move(name), typeid(T));
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    T::NoteFrameHooks(typeid(T), T::template FrameHooksOf<T>());
    ClassBuilder builder(info);
    if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
    return true;
  }
  /// A class of statics and static operations (Time, a game's store facade).
  bool AddClass(std::string name, const std::function<void(ClassBuilder&)>& describe);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* FindByTypeId(std::type_index type) const;
  /// All registered classes, sorted by name.
  std::vector<const TypeInfo*> All() const;

 private:
  TypeInfo& Add(std::string name, std::type_index type);
  std::deque<TypeInfo> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

#define HOLESHOT_REG_CAT2(a, b) a##b
#define HOLESHOT_REG_CAT(a, b) HOLESHOT_REG_CAT2(a, b)
// __COUNTER__ rather than __LINE__: sources built together as one unit may register on the same line.
/// Registers a component type under its class name; put it in the class's source file.
#define HOLESHOT_COMPONENT(T) \
  static const bool HOLESHOT_REG_CAT(component_registered_, __COUNTER__) = TypeRegistry::Instance().AddComponent<T>(#T)
