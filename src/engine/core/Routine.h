#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

struct RoutineRunner;

/// A routine: a coroutine owned by a component. It runs at once up to its first wait; each
/// co_await of NextFrame, Seconds, RealSeconds, Until, While, FixedStep or another Routine waits.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineRunner* runner = nullptr;
    Handle parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  // Awaiting a routine runs it at once and continues when it has finished.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle handle() const { return h_; }
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, ScaledSeconds, RealSeconds, Until, While, FixedStep };
  Kind kind = Kind::None;
  int frame = 0;       // the frame in which the wait began; frame waits end in a later one
  double until = 0.0;  // clock value that ends a seconds wait
  std::function<bool()> predicate;
};

/// One running routine with its chain of awaited routines.
struct RoutineRunner {
  std::uint64_t id = 0;
  Routine root;
  Routine::Handle current;
  RoutineWait wait;
  std::uint64_t ownerId = 0;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

namespace routine_detail {
void SetWait(Routine::Handle h, RoutineWait wait);
}

/// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits t seconds of scaled game time (never ends while the time scale is 0).
struct Seconds {
  explicit Seconds(float t) : seconds(t) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits t seconds of real time, whatever the time scale.
struct RealSeconds {
  explicit RealSeconds(float t) : seconds(t) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until the predicate holds (checked once a frame, from the next frame on).
struct Until {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Waits while the predicate holds (checked once a frame, from the next frame on).
struct While {
  explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Waits until after the next physics step.
struct FixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// A handle to a started routine, for stopping it; empty when the routine was not started.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  /// True while the routine has neither finished nor been stopped.
  bool IsRunning() const;

 private:
  std::uint64_t id_ = 0;
};
