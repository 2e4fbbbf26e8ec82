#pragma once
#include <cstdint>
#include <vector>

class Object;

/// Generational ids for live objects: an id of a destroyed object never resolves again.
/// Zero is the null id.
class ObjectTable final {
 public:
  using Id = std::uint64_t;

  static Id Register(Object* object);
  static void Unregister(Id id);
  static Object* Find(Id id) {
    auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
    auto generation = static_cast<std::uint32_t>(id >> 32);
    if (index == 0 || index >= count_) return nullptr;
    const Slot& s = first_[index];
    return s.generation == generation ? s.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  // Every Ref read goes through Find: it reads the slots through these, which need no guarded
  // static and are set whenever the slots grow (plain values, ready before any initialiser runs).
  static inline const Slot* first_ = nullptr;
  static inline std::uint32_t count_ = 0;
  static std::vector<std::uint32_t>& FreeList();
};
