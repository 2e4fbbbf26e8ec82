#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

/// A shared slot that the first container of its kind claims for the whole run: the claimant is
/// kept across scene loads; later copies, from scenes loaded afterwards, find it taken.
class ContainerSlot final {
 public:
  /// True when the slot was empty and now holds value.
  template <class T>
  static bool Claim(Ref<T>& slot, T& value, GameObject& keep) {
    if (slot) return false;
    slot = Ref<T>(&value);
    Object::DontDestroyOnLoad(&keep);
    return true;
  }
};
