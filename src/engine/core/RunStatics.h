#pragma once
#include <string>
#include <vector>

/// The statics that classes outside the engine keep for one run of the application: shared
/// templates, counters, flags carried from level to level. Each such class joins once, with the
/// operation that gives its statics their launch values. Creating an engine starts a new run and
/// resets them all, so that no run (and no test) starts with another one's leftovers.
class RunStatics final {
 public:
  using ResetFunction = void (*)();

  /// Adds a class under its name; a name that has joined already keeps its first operation.
  static bool Join(std::string name, ResetFunction reset);
  /// Gives every joined class its launch values, in joining order.
  static void ResetAll();
  /// The joined classes, in joining order.
  static std::vector<std::string> Names();
};

#define HOLESHOT_RUN_CAT2(a, b) a##b
#define HOLESHOT_RUN_CAT(a, b) HOLESHOT_RUN_CAT2(a, b)
// __COUNTER__ rather than __LINE__: sources built together as one unit may join on the same line.
/// Joins class T, whose static `ResetForNewRun()` restores its statics; put it in T's source file.
#define HOLESHOT_RUN_STATICS(T) \
  static const bool HOLESHOT_RUN_CAT(run_statics_joined_, __COUNTER__) = RunStatics::Join(#T, &T::ResetForNewRun)
