#pragma once
#include <functional>
#include <string_view>

#include "engine/core/TypeDesc.h"

/// Designer fields come from scene files and are copied by Instantiate; state fields are run-time
/// values that the scenario runner reads and sets, never copied.
enum class FieldFlags : unsigned { Designer = 1, State = 2 };

/// One field of a component or record as the reflection visitor sees it: a direct address, or a
/// getter and setter for a property.
struct FieldAccess {
  std::string_view name;
  const TypeDesc* type = nullptr;
  void* ptr = nullptr;
  std::function<void(void*)> get;
  std::function<void(const void*)> set;
  FieldFlags flags = FieldFlags::Designer;

  bool designer() const { return flags == FieldFlags::Designer; }
};

/// The one visitor over fields that serves loading, copying, the scenario runner and the docs.
class Reflector {
 public:
  virtual ~Reflector() = default;
  virtual void Visit(FieldAccess& field) = 0;

  template <class T>
  void Field(std::string_view name, T& value, FieldFlags flags = FieldFlags::Designer) {
    FieldAccess a{name, &TypeOf<T>(), &value, {}, {}, flags};
    Visit(a);
  }
  template <class T>
  void State(std::string_view name, T& value) {
    Field(name, value, FieldFlags::State);
  }
  template <class T, class Get, class Set>
  void Property(std::string_view name, Get get, Set set, FieldFlags flags = FieldFlags::State) {
    FieldAccess a{name,
                  &TypeOf<T>(),
                  nullptr,
                  [get](void* out) { *static_cast<T*>(out) = get(); },
                  [set](const void* in) { set(*static_cast<const T*>(in)); },
                  flags};
    Visit(a);
  }
};

/// Collects the fields of one object into a list.
class FieldCollector final : public Reflector {
 public:
  std::vector<FieldAccess> fields;
  void Visit(FieldAccess& field) override { fields.push_back(field); }
  const FieldAccess* Find(std::string_view name) const {
    for (auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
};
