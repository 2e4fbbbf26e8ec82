/*
 * Passes control along a chain of awaited routines and records what the innermost one waits for.
 * Awaiting a child makes it the runner's current coroutine, and its end hands control back to the
 * parent. The wait types write a RoutineWait into the runner, which RoutineScheduler reads to
 * decide when to resume.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.runner) p.runner->current = p.parent;
    return p.parent;
  }
  // A routine without a parent is the root, so its end finishes the whole runner; the noop handle
  // returns control to the scheduler's Resume.
  if (p.runner) p.runner->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
  if (runner) runner->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = h_.promise();
  child.parent = parent;
  child.runner = parent.promise().runner;
  if (child.runner) child.runner->current = h_;
  return h_;
}

void routine_detail::SetWait(Routine::Handle h, RoutineWait wait) {
  RoutineRunner* runner = h.promise().runner;
  if (!runner) return;
  // Stamped here for all kinds: Seconds(0) begun in frame 10 ends in frame 11 at the earliest.
  wait.frame = Time::frameCount;
  runner->wait = std::move(wait);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  routine_detail::SetWait(h, {RoutineWait::Kind::Frame, 0, 0.0, {}});
}

void Seconds::await_suspend(Routine::Handle h) const {
  // Stores an absolute deadline: 2 seconds awaited at 5.0 end at 7.0.
  routine_detail::SetWait(h, {RoutineWait::Kind::ScaledSeconds, 0, Time::timeExact + seconds, {}});
}

void RealSeconds::await_suspend(Routine::Handle h) const {
  routine_detail::SetWait(h, {RoutineWait::Kind::RealSeconds, 0, Time::realtimeExact + seconds, {}});
}

void Until::await_suspend(Routine::Handle h) {
  routine_detail::SetWait(h, {RoutineWait::Kind::Until, 0, 0.0, std::move(predicate)});
}

void While::await_suspend(Routine::Handle h) {
  routine_detail::SetWait(h, {RoutineWait::Kind::While, 0, 0.0, std::move(predicate)});
}

void FixedStep::await_suspend(Routine::Handle h) const {
  routine_detail::SetWait(h, {RoutineWait::Kind::FixedStep, 0, 0.0, {}});
}

bool RoutineHandle::IsRunning() const { return id_ != 0 && RoutineScheduler::Instance().IsRunning(id_); }
