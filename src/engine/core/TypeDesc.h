#pragma once
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

class Object;
class GameObject;
class Reflector;

/// The kinds of value a reflected field can hold.
/// Json holds one basic JSON value (number, bool, text or null) as it stands, for bound arguments.
enum class ValueKind { Int, Float, Bool, String, Vec2, Vec3, Color, Curve, Enum, Ref, Record, List, Json };

/// Names and numbers of an enumeration, registered once per enumeration type.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* NameOf(int value) const;
  std::optional<int> ValueOf(std::string_view name) const;
};

/// Enumerations by their C++ type; filled by RegisterEnum at start-up.
class EnumRegistry final {
 public:
  static const EnumInfo* Find(std::type_index type);
  static bool Add(std::type_index type, EnumInfo info);
};

/// Registers an enumeration's names, so that fields of its type read and write them.
template <class E>
bool RegisterEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
  return EnumRegistry::Add(typeid(E), EnumInfo{std::move(name), std::move(values)});
}

/// How to read, write, copy and walk one C++ type of field.
struct TypeDesc {
  ValueKind kind = ValueKind::Int;
  std::string name;
  void (*copy)(void* dst, const void* src) = nullptr;
  std::shared_ptr<void> (*make)() = nullptr;
  // Enum
  std::type_index enumType = typeid(void);
  int (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int) = nullptr;
  // Ref
  bool (*accepts)(const Object*) = nullptr;
  bool refToGameObject = false;
  std::type_index refTarget = typeid(void);
  // Record
  void (*reflect)(void* record, Reflector&) = nullptr;
  // List
  const TypeDesc* (*element)() = nullptr;
  std::size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, std::size_t) = nullptr;
  void* (*at)(void*, std::size_t) = nullptr;

  const EnumInfo* enumInfo() const { return EnumRegistry::Find(enumType); }
};

/// A record type: a struct with a Reflect(Reflector&) member.
template <class T>
concept ReflectedRecord = requires(T& t, Reflector& r) {
  t.Reflect(r);
}
&&!std::is_base_of_v<Object, T>;

namespace typedesc_detail {
std::string Demangle(const char* name);

template <class T>
void Copy(void* d, const void* s) {
  *static_cast<T*>(d) = *static_cast<const T*>(s);
}
template <class T>
std::shared_ptr<void> Make() {
  return std::make_shared<T>();
}
template <class T>
TypeDesc Basic(ValueKind kind, const char* name) {
  TypeDesc d;
  d.kind = kind;
  d.name = name;
  d.copy = &Copy<T>;
  d.make = &Make<T>;
  return d;
}
}  // namespace typedesc_detail

template <class T>
struct TypeTraits;

/// The description of a field type; a compile error for types fields cannot have.
template <class T>
const TypeDesc& TypeOf() {
  static const TypeDesc desc = TypeTraits<T>::Describe();
  return desc;
}

template <>
struct TypeTraits<int> {
  static TypeDesc Describe() { return typedesc_detail::Basic<int>(ValueKind::Int, "int"); }
};
template <>
struct TypeTraits<float> {
  static TypeDesc Describe() { return typedesc_detail::Basic<float>(ValueKind::Float, "float"); }
};
template <>
struct TypeTraits<bool> {
  static TypeDesc Describe() { return typedesc_detail::Basic<bool>(ValueKind::Bool, "bool"); }
};
template <>
struct TypeTraits<std::string> {
  static TypeDesc Describe() { return typedesc_detail::Basic<std::string>(ValueKind::String, "text"); }
};
template <>
struct TypeTraits<Vec2> {
  static TypeDesc Describe() { return typedesc_detail::Basic<Vec2>(ValueKind::Vec2, "Vec2"); }
};
template <>
struct TypeTraits<Vec3> {
  static TypeDesc Describe() { return typedesc_detail::Basic<Vec3>(ValueKind::Vec3, "Vec3"); }
};
template <>
struct TypeTraits<Color> {
  static TypeDesc Describe() { return typedesc_detail::Basic<Color>(ValueKind::Color, "Color"); }
};
template <>
struct TypeTraits<Curve> {
  static TypeDesc Describe() { return typedesc_detail::Basic<Curve>(ValueKind::Curve, "Curve"); }
};

template <>
struct TypeTraits<nlohmann::json> {
  static TypeDesc Describe();  // out of line: the JSON value's copy is heavy to instantiate everywhere
};

template <class E>
requires std::is_enum_v<E>
struct TypeTraits<E> {
  static TypeDesc Describe() {
    TypeDesc d = typedesc_detail::Basic<E>(ValueKind::Enum, "");
    d.name = typedesc_detail::Demangle(typeid(E).name());
    d.enumType = typeid(E);
    d.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
    d.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
    return d;
  }
};

template <class U>
struct TypeTraits<Ref<U>> {
  static TypeDesc Describe() {
    TypeDesc d = typedesc_detail::Basic<Ref<U>>(ValueKind::Ref, "");
    d.name = "Ref<" + typedesc_detail::Demangle(typeid(U).name()) + ">";
    d.refToGameObject = std::is_same_v<U, GameObject>;
    d.refTarget = typeid(U);
    d.accepts = [](const Object* o) { return dynamic_cast<const U*>(o) != nullptr; };
    return d;
  }
};

template <ReflectedRecord T>
struct TypeTraits<T> {
  static TypeDesc Describe() {
    TypeDesc d = typedesc_detail::Basic<T>(ValueKind::Record, "");
    d.name = typedesc_detail::Demangle(typeid(T).name());
    d.reflect = [](void* p, Reflector& r) { static_cast<T*>(p)->Reflect(r); };
    return d;
  }
};

template <class U>
struct TypeTraits<std::vector<U>> {
  static TypeDesc Describe() {
    using V = std::vector<U>;
    TypeDesc d = typedesc_detail::Basic<V>(ValueKind::List, "");
    d.name = "List<" + TypeOf<U>().name + ">";
    d.element = [] { return &TypeOf<U>(); };
    d.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
    d.resize = [](void* p, std::size_t n) { static_cast<V*>(p)->resize(n); };
    d.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
    return d;
  }
};

/// Registers enumeration names where the enumeration is defined:
/// HOLESHOT_ENUM(BodyType, {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
#define HOLESHOT_ENUM_CAT2(a, b) a##b
#define HOLESHOT_ENUM_CAT(a, b) HOLESHOT_ENUM_CAT2(a, b)
// __COUNTER__ rather than __LINE__: sources built together as one unit may register on the same line.
#define HOLESHOT_ENUM(E, ...) \
  static const bool HOLESHOT_ENUM_CAT(enum_registered_, __COUNTER__) = RegisterEnum<E>(#E, __VA_ARGS__)
