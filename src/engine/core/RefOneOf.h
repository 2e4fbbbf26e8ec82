#pragma once
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/TypeDesc.h"

/// A weak handle to an object of one of several classes, for a designer reference that may name
/// any of them: a relay's owner may be a hole or a box hand. Held as their common base `Base`;
/// scene loading, the scenario runner and `holeshot check` refuse an object of any other class.
template <class Base, class... Accepted>
class RefOneOf : public Ref<Base> {
  static_assert(sizeof...(Accepted) > 0, "a reference accepts at least one class");

 public:
  using Ref<Base>::Ref;
  using Ref<Base>::operator=;

  /// The target as T, or null when it is empty or of another accepted class.
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(this->get());
  }
};

template <class Base, class... Accepted>
struct TypeTraits<RefOneOf<Base, Accepted...>> {
  static TypeDesc Describe() {
    TypeDesc d = typedesc_detail::Basic<RefOneOf<Base, Accepted...>>(ValueKind::Ref, "");
    std::string names;
    ((names += (names.empty() ? "" : ", ") + typedesc_detail::Demangle(typeid(Accepted).name())), ...);
    d.refClasses = sizeof...(Accepted) == 1 ? names : "one of " + names;
    d.name = "Ref<" + names + ">";
    d.refToGameObject = std::is_same_v<Base, GameObject>;
    d.refTarget = typeid(Base);
    d.accepts = [](const Object* o) { return ((dynamic_cast<const Accepted*>(o) != nullptr) || ...); };
    return d;
  }
};
