#pragma once
#include <cstddef>

#include "engine/core/ObjectTable.h"

class Object;

/// The untyped part of a weak handle; reads as empty once its target is destroyed.
class RefBase {
 public:
  RefBase() = default;
  Object* GetObject() const { return ObjectTable::Find(id_); }
  void SetObject(const Object* object);
  ObjectTable::Id id() const { return id_; }
  bool operator==(const RefBase& o) const { return id_ == o.id_; }

 protected:
  ObjectTable::Id id_ = 0;
};

/// A weak handle to a game object or component. Never keep raw pointers across frames.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                       // NOLINT
  Ref(const T* target) { SetObject(target); }  // NOLINT: converts like a pointer

  T* get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return GetObject() != nullptr; }
  Ref& operator=(const T* target) {
    SetObject(target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    id_ = 0;
    return *this;
  }
  bool operator==(const T* target) const { return get() == target; }
};
