#pragma once
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UIAction.h"

/// A widget event: C++ listeners added by game code, then the designer's actions from the scene.
template <class... Args>
class UIEvent final {
 public:
  /// The designer's bindings (the scene field of the event).
  std::vector<UIAction> actions;

  void AddListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  /// Calls the listeners, then the actions, as they were when called: they may change the event meanwhile.
  void Invoke(Args... args) {
    const auto listeners = listeners_;
    const auto bound = actions;
    for (auto& listener : listeners) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string("UI event listener failed: ") + e.what());
      }
    }
    if (!bound.empty()) UIAction::InvokeAll(bound, args...);
  }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};
