#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

/// A holder of one event without arguments: its owner raises it, others add and remove handlers.
/// A plain object, owned by value by the prop that raises it.
class InteractableItem final {
 public:
  /// A handler of the event.
  using OnInteractableSignal = std::function<void()>;
  /// Names one added handler, for removing it; 0 names none.
  using HandlerId = std::size_t;

  /// The handlers in the order they were added, each with its id.
  std::vector<std::pair<HandlerId, OnInteractableSignal>> OnInteractableObjectAction;

  /// Adds a handler; an empty one is not added (returns 0).
  HandlerId Add(OnInteractableSignal handler);
  /// Removes the handler added under id; false when there is none.
  bool Remove(HandlerId id);
  /// Runs every handler in the order they were added; nothing happens without handlers. Handlers
  /// added or removed while it runs take effect from the next raise.
  void Raise() const;
  std::size_t HandlerCount() const { return OnInteractableObjectAction.size(); }

 private:
  HandlerId nextId_ = 1;
};
