/*
 * Keeps callbacks in a map keyed by a rising id, so Invoke runs them in order of subscription.
 */
#include "game/menus/OnOtherActionCancelDel.h"

int OnOtherActionCancelDel::Subscribe(std::function<void()> callback) {
  callbacks_[nextId_] = std::move(callback);
  return nextId_++;
}

void OnOtherActionCancelDel::Unsubscribe(int id) { callbacks_.erase(id); }

void OnOtherActionCancelDel::Invoke() const {
  const auto callbacks = callbacks_;  // a callback may unsubscribe
  // Walking the copy, a callback removed during this round still runs in it, and one added waits
  // for the next.
  for (const auto& [id, callback] : callbacks) callback();
}
