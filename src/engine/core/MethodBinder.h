/*
 * Wraps C++ functions, variables and accessor pairs into the method and static entries of a
 * TypeInfo. ClassBuilder deduces a function's class, result and parameter types from its pointer
 * and hands them to Make, which records the type names and builds a call that decodes the
 * arguments into a tuple, runs the function and stores its result. Arg decides how each parameter
 * type is decoded and held.
 */
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

/// Turns C++ functions into MethodInfo calls on JSON arguments. The JSON work itself is done out of
/// line (MethodArgs, MethodResult), so these templates cost little in the many sources that bind.
namespace method_detail {

// References and const are stripped, so a const T& parameter is decoded into a T of its own, which
// must be default-constructible.
template <class A>
struct Arg {
  using Stored = std::remove_cvref_t<A>;
  static std::string Name() { return TypeOf<Stored>().name; }
  static Stored From(const MethodArgs& args, std::size_t index) {
    Stored v{};
    args.Decode(index, TypeOf<Stored>(), &v);
    return v;
  }
};

// A view owns no characters, so the argument is kept as a std::string for the function's view to
// refer to during the call.
template <>
struct Arg<std::string_view> {
  using Stored = std::string;
  static std::string Name() { return "text"; }
  static Stored From(const MethodArgs& args, std::size_t i) { return Arg<std::string>::From(args, i); }
};

template <class T>
requires std::is_base_of_v<Object, T>
struct Arg<T*> {
  using Stored = T*;
  static std::string Name() { return "object"; }
  static Stored From(const MethodArgs& args, std::size_t index) {
    // Objects are decoded through a Ref, and the function gets the plain pointer out of it.
    Ref<T> ref;
    args.Decode(index, TypeOf<Ref<T>>(), &ref);
    return ref.get();
  }
};

template <class R>
void Result(R&& value, MethodResult& result) {
  using V = std::remove_cvref_t<R>;
  if constexpr (std::is_pointer_v<V>)
    result.SetObject(value);
  else
    result.Set(TypeOf<V>(), &value);
}

template <class R>
std::string ResultName() {
  if constexpr (std::is_void_v<R>)
    return "void";
  else if constexpr (std::is_pointer_v<std::remove_cvref_t<R>>)
    return "object";
  else
    return TypeOf<std::remove_cvref_t<R>>().name;
}

template <class... A, std::size_t... I>
auto Decode([[maybe_unused]] const MethodArgs& args, std::index_sequence<I...>) {
  // Each element reads its own index, so the unspecified order in which these arguments are
  // evaluated does not matter.
  return std::tuple<typename Arg<A>::Stored...>(Arg<A>::From(args, I)...);
}

template <class R, class... A, class Call>
MethodInfo Make(std::string name, Call call) {
  MethodInfo m;
  m.name = std::move(name);
  (m.argTypes.push_back(Arg<A>::Name()), ...);
  m.returnType = ResultName<R>();
  // MethodInfo::invoke has checked the count of arguments.
  m.call = [call](Object* self, const MethodArgs& args, [[maybe_unused]] MethodResult& result) {
    // The tuple owns the decoded values for the length of the call; they are passed as lvalues, so
    // a parameter may also be a non-const reference.
    auto values = Decode<A...>(args, std::index_sequence_for<A...>{});
    if constexpr (std::is_void_v<R>)
      std::apply([&](auto&... v) { call(self, v...); }, values);
    else
      std::apply([&](auto&... v) { Result(call(self, v...), result); }, values);
  };
  return m;
}

template <class C>
C* Self(Object* self) {
  auto* c = dynamic_cast<C*>(self);
  // Thrown for a null target as well, as dynamic_cast then yields null.
  if (!c) throw std::invalid_argument("the target is not a " + typedesc_detail::Demangle(typeid(C).name()));
  return c;
}
}  // namespace method_detail

/// Registers the operations and statics of one class.
class ClassBuilder final {
 public:
  explicit ClassBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class R, class... A>
  ClassBuilder& Method(std::string name, R (C::*fn)(A...)) {
    info_.methods.push_back(method_detail::Make<R, A...>(
        std::move(name), [fn](Object* self, auto&... v) -> R { return (method_detail::Self<C>(self)->*fn)(v...); }));
    return *this;
  }
  // A const member function has a pointer type of its own, hence this second overload.
  template <class C, class R, class... A>
  ClassBuilder& Method(std::string name, R (C::*fn)(A...) const) {
    info_.methods.push_back(method_detail::Make<R, A...>(
        std::move(name), [fn](Object* self, auto&... v) -> R { return (method_detail::Self<C>(self)->*fn)(v...); }));
    return *this;
  }
  template <class R, class... A>
  ClassBuilder& StaticMethod(std::string name, R (*fn)(A...)) {
    info_.staticMethods.push_back(
        method_detail::Make<R, A...>(std::move(name), [fn](Object*, auto&... v) -> R { return fn(v...); }));
    return *this;
  }
  template <class V>
  ClassBuilder& Static(std::string name, V* variable) {
    StaticInfo s;
    s.name = std::move(name);
    // The entry keeps the variable's address, so the variable must outlive the type information.
    s.access = FieldAccess{{}, &TypeOf<V>(), variable, {}, {}, FieldFlags::State};
    info_.statics.push_back(std::move(s));
    FixNames();
    return *this;
  }
  template <class V, class Get, class Set>
  ClassBuilder& StaticProperty(std::string name, Get get, Set set) {
    StaticInfo s;
    s.name = std::move(name);
    s.access = FieldAccess{{},
                           &TypeOf<V>(),
                           nullptr,
                           [get](void* out) { *static_cast<V*>(out) = get(); },
                           [set](const void* in) { set(*static_cast<const V*>(in)); },
                           FieldFlags::State};
    info_.statics.push_back(std::move(s));
    FixNames();
    return *this;
  }
  ClassBuilder& Summary(std::string text) {
    info_.summary = std::move(text);
    return *this;
  }

 private:
  // The accesses name their statics through views into the stored names.
  void FixNames() {
    // An entry's string moves when it is put in the list and may move again when the list grows,
    // which would leave a view pointing at the old place; so the views are set anew after every
    // addition.
    for (auto& s : info_.statics) s.access.name = s.name;
  }
  TypeInfo& info_;
};
