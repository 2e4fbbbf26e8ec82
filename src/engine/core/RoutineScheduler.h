#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

/// Runs the routines of all components: starts them, resumes them when their waits end and
/// stops them with their owners.
class RoutineScheduler final {
 public:
  static RoutineScheduler& Instance();

  /// Runs the routine at once up to its first wait.
  RoutineHandle Start(std::uint64_t ownerId, Routine routine);
  void Stop(std::uint64_t id);
  void StopAllOf(std::uint64_t ownerId);
  bool IsRunning(std::uint64_t id) const;

  /// Resumes the routines whose frame, seconds or condition waits have ended (once a frame).
  void ResumeFrame();
  /// Resumes the routines waiting for the physics step that has just run.
  void ResumeFixedStep();
  void Clear();
  std::size_t count() const { return byId_.size(); }

 private:
  bool Ready(const RoutineRunner& r) const;
  void Resume(RoutineRunner& r);
  void Finish(RoutineRunner& r);
  void Compact();

  std::vector<std::unique_ptr<RoutineRunner>> runners_;
  std::unordered_map<std::uint64_t, RoutineRunner*> byId_;
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> byOwner_;
  std::uint64_t nextId_ = 1;
  bool dirty_ = false;
};
