/*
 * Hands out ids that hold a slot's generation in the upper 32 bits and its index in the lower 32.
 * Freed slots are reused under a raised generation, so old ids stop matching: slot 5 first gives
 * (1 << 32) | 5 and, after one Unregister, (2 << 32) | 5.
 */
#include "engine/core/ObjectTable.h"

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays empty so that id 0 is null
  return slots;
}

std::vector<std::uint32_t>& ObjectTable::FreeList() {
  static std::vector<std::uint32_t> free;
  return free;
}

ObjectTable::Id ObjectTable::Register(Object* object) {
  auto& slots = Slots();
  auto& free = FreeList();
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
    // Growing may move the slots, so the pointer and count that Find reads are refreshed here.
    first_ = slots.data();
    count_ = static_cast<std::uint32_t>(slots.size());
  }
  slots[index].object = object;
  return (static_cast<Id>(slots[index].generation) << 32) | index;
}

void ObjectTable::Unregister(Id id) {
  auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
  auto& slots = Slots();
  if (index == 0 || index >= slots.size()) return;
  Slot& s = slots[index];
  // A repeated Unregister stops here, so the slot is not put on the free list twice.
  if (s.generation != static_cast<std::uint32_t>(id >> 32)) return;
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  FreeList().push_back(index);
}
