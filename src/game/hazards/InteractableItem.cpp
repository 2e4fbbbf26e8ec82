#include "game/hazards/InteractableItem.h"

#include <algorithm>

InteractableItem::HandlerId InteractableItem::Add(OnInteractableSignal handler) {
  if (!handler) return 0;
  HandlerId id = nextId_++;
  OnInteractableObjectAction.emplace_back(id, std::move(handler));
  return id;
}

bool InteractableItem::Remove(HandlerId id) {
  auto found = std::find_if(OnInteractableObjectAction.begin(), OnInteractableObjectAction.end(),
                            [id](const auto& entry) { return entry.first == id; });
  if (found == OnInteractableObjectAction.end()) return false;
  OnInteractableObjectAction.erase(found);
  return true;
}

void InteractableItem::Raise() const {
  // A handler may add or remove handlers (even destroy the prop that owns this holder): run a copy.
  auto handlers = OnInteractableObjectAction;
  for (auto& entry : handlers) entry.second();
}
