#pragma once
#include <functional>
#include <limits>
#include <string_view>

#include "engine/core/TypeDesc.h"

/// Designer fields come from scene files and are copied by Instantiate; state fields are run-time
/// values that the scenario runner reads and sets, never copied.
enum class FieldFlags : unsigned { Designer = 1, State = 2 };

/// The numbers a field accepts beyond what its type holds (each component of a vector), checked
/// wherever a value is decoded: scene files, the scenario runner, bound arguments.
struct FieldRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();

  bool Contains(double v) const { return v >= min && v <= max; }
  bool bounded() const {
    return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity();
  }
};

/// What a text field names, for `holeshot check` to find names that name nothing.
enum class FieldNames { Nothing, Sprite, SoundClip };

/// One field of a component or record as the reflection visitor sees it: a direct address, or a
/// getter and setter for a property.
struct FieldAccess {
  std::string_view name;
  const TypeDesc* type = nullptr;
  void* ptr = nullptr;
  std::function<void(void*)> get;
  std::function<void(const void*)> set;
  FieldFlags flags = FieldFlags::Designer;
  FieldRange range;
  /// For a text or a list of texts: what each text names.
  FieldNames names = FieldNames::Nothing;

  bool designer() const { return flags == FieldFlags::Designer; }
};

/// The one visitor over fields that serves loading, copying, the scenario runner and the docs.
class Reflector {
 public:
  virtual ~Reflector() = default;
  virtual void Visit(FieldAccess& field) = 0;

  template <class T>
  void Field(std::string_view name, T& value, FieldFlags flags = FieldFlags::Designer) {
    FieldAccess a{name, &TypeOf<T>(), &value, {}, {}, flags, {}, FieldNames::Nothing};
    Visit(a);
  }
  /// A designer number (or vector) field that accepts only numbers within the range.
  template <class T>
  void Field(std::string_view name, T& value, FieldRange range) {
    FieldAccess a{name, &TypeOf<T>(), &value, {}, {}, FieldFlags::Designer, range, FieldNames::Nothing};
    Visit(a);
  }
  /// A designer text (or list of texts) field whose texts name sprites or sound clips.
  template <class T>
  void Field(std::string_view name, T& value, FieldNames names) {
    FieldAccess a{name, &TypeOf<T>(), &value, {}, {}, FieldFlags::Designer, {}, names};
    Visit(a);
  }
  template <class T>
  void State(std::string_view name, T& value) {
    Field(name, value, FieldFlags::State);
  }
  template <class T, class Get, class Set>
  void Property(std::string_view name, Get get, Set set, FieldFlags flags = FieldFlags::State, FieldRange range = {}) {
    FieldAccess a{name,
                  &TypeOf<T>(),
                  nullptr,
                  [get](void* out) { *static_cast<T*>(out) = get(); },
                  [set](const void* in) { set(*static_cast<const T*>(in)); },
                  flags,
                  range,
                  FieldNames::Nothing};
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
