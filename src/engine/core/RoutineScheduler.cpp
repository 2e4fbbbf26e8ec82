/*
 * Owns the runners and drives them through Start, ResumeFrame and ResumeFixedStep. Resume runs a
 * coroutine to its next wait, and Finish destroys its frames and drops its id at once. The runner
 * itself stays in runners_ until Compact, so the resume loops can go on while routines start and
 * stop one another.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/ObjectTable.h"
#include "engine/core/Time.h"

namespace {
constexpr double kClockSlack = 1e-6;  // a wait of exactly n frames ends on frame n despite rounding
}

RoutineScheduler& RoutineScheduler::Instance() {
  static RoutineScheduler scheduler;
  return scheduler;
}

RoutineHandle RoutineScheduler::Start(std::uint64_t ownerId, Routine routine) {
  if (!routine.handle()) return {};
  auto runner = std::make_unique<RoutineRunner>();
  RoutineRunner* r = runner.get();
  r->id = nextId_++;
  r->ownerId = ownerId;
  r->root = std::move(routine);
  r->current = r->root.handle();
  // Must be set before Resume: without a runner, SetWait drops the wait.
  r->current.promise().runner = r;
  runners_.push_back(std::move(runner));
  byId_[r->id] = r;
  byOwner_[ownerId].push_back(r->id);
  RoutineHandle handle(r->id);
  Resume(*r);
  return handle;
}

void RoutineScheduler::Stop(std::uint64_t id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  RoutineRunner& r = *it->second;
  r.stopped = true;
  // A routine that stops itself is still executing, and destroying its frame now would be
  // undefined behaviour. Resume finishes it once it suspends.
  if (!r.running) Finish(r);
}

void RoutineScheduler::StopAllOf(std::uint64_t ownerId) {
  auto it = byOwner_.find(ownerId);
  if (it == byOwner_.end()) return;
  // Detached first, so that changes to byOwner_ during the stops cannot disturb this loop.
  std::vector<std::uint64_t> ids = std::move(it->second);
  byOwner_.erase(it);
  for (std::uint64_t id : ids) Stop(id);
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it != byId_.end() && !it->second->stopped && !it->second->done;
}

bool RoutineScheduler::Ready(const RoutineRunner& r) const {
  if (r.stopped || r.done || r.running) return false;
  const RoutineWait& w = r.wait;
  bool later = Time::frameCount > w.frame;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame:
      return later;
    case RoutineWait::Kind::ScaledSeconds:
      // With a deadline of 2.0, a clock at 1.9999995 already ends the wait.
      return later && Time::timeExact + kClockSlack >= w.until;
    case RoutineWait::Kind::RealSeconds:
      return later && Time::realtimeExact + kClockSlack >= w.until;
    case RoutineWait::Kind::Until:
      return later && w.predicate && w.predicate();
    case RoutineWait::Kind::While:
      return later && !(w.predicate && w.predicate());
    case RoutineWait::Kind::FixedStep:
      return false;
  }
  return false;
}

void RoutineScheduler::Resume(RoutineRunner& r) {
  // A routine whose owner is gone is destroyed without running again; owner id 0 means no owner
  // and skips the test.
  if (r.ownerId != 0 && ObjectTable::Find(r.ownerId) == nullptr) {
    r.stopped = true;
    Finish(r);
    return;
  }
  r.running = true;
  // Cleared before running, so a stale wait cannot survive; kind None resumes in the next frame.
  r.wait = {};
  r.wait.frame = Time::frameCount;
  r.current.resume();
  r.running = false;
  if (r.stopped || r.done) Finish(r);
}

void RoutineScheduler::Finish(RoutineRunner& r) {
  // Awaited routines live in their parents' frames, so destroying the root destroys the chain.
  r.root.Reset();
  r.current = {};
  if (!r.done) r.stopped = true;
  byId_.erase(r.id);
  dirty_ = true;
}

void RoutineScheduler::ResumeFrame() {
  // The count is fixed and access is by index: a resumed routine may start others, which can
  // reallocate runners_ and must wait for a later pass.
  std::size_t n = runners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineRunner* r = runners_[i].get();
    if (Ready(*r)) Resume(*r);
  }
  Compact();
}

void RoutineScheduler::ResumeFixedStep() {
  std::size_t n = runners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineRunner* r = runners_[i].get();
    if (!r->stopped && !r->done && !r->running && r->wait.kind == RoutineWait::Kind::FixedStep) Resume(*r);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  std::erase_if(runners_,
                [](const std::unique_ptr<RoutineRunner>& r) { return (r->stopped || r->done) && !r->running; });
  for (auto it = byOwner_.begin(); it != byOwner_.end();) {
    std::erase_if(it->second, [this](std::uint64_t id) { return !byId_.contains(id); });
    it = it->second.empty() ? byOwner_.erase(it) : std::next(it);
  }
}

void RoutineScheduler::Clear() {
  for (auto& r : runners_) {
    r->stopped = true;
    r->root.Reset();
  }
  runners_.clear();
  byId_.clear();
  byOwner_.clear();
}
