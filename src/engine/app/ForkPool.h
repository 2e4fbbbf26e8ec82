#pragma once
#include <functional>
#include <string>
#include <vector>

/// Runs tasks in copies of this process made by fork(), at most `workers` at a time: each copy
/// starts from the caller's state as it is at the call, runs one task and hands back a text. The
/// copies share nothing, so a task may change its copy at will (play a level on from there).
/// Only for a process without other threads.
class ForkPool final {
 public:
  explicit ForkPool(int workers) : workers_(workers < 1 ? 1 : workers) {}

  /// run(i) for i in [0, count), each in its own copy; the texts in task order, empty for a copy
  /// that failed. done(i) is told in the caller as each task ends.
  std::vector<std::string> Map(int count, const std::function<std::string(int)>& run,
                               const std::function<void(int)>& done = nullptr) const;
  /// Backs this process's heap with large pages, where the system allows it, so that every copy
  /// made afterwards has a few hundred times fewer page-table entries to copy and to tear down.
  /// Its values stay as they are; it costs a copy of the heap once, and nothing where the system
  /// has no large pages to give. For a process about to be copied many times from one state.
  static void UseLargePages();
  /// Every processor of the machine this process may use.
  static int Cores();
  int workers() const { return workers_; }

 private:
  int workers_;
};
