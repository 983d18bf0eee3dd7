#pragma once

#include <cmath>
#include <cstddef>
#include <exception>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/time/Coroutine.h"
#include "platform/time/RoutineFrames.h"

namespace platform {

/// A timed routine: a coroutine that a behaviour starts with startRoutine and
/// that waits with `co_await wait(seconds)` or `co_await nextFrame()`.
///
///   Routine Block::shake() {
///     tweenLocalScale(object(), restScale * 1.2f, 0.1f);
///     co_await wait(0.11);
///     ...
///   }
///
/// The routine runs up to its first wait inside startRoutine and resumes in phase
/// 5 of later frames. It ends with its behaviour's object: its frame is destroyed
/// and nothing after the wait runs. Disabling the behaviour or deactivating the
/// object does not pause it. Take parameters by value: a routine outlives the
/// call that made it.
class Routine {
 public:
  struct promise_type {
    /// Seconds the routine waits at its current suspension; 0 for one frame.
    double waitSeconds = 0.0;

    // Frames are recycled by size: starting a routine in play allocates nothing.
    static void* operator new(std::size_t size) { return routineFrames::take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      routineFrames::give(frame, size);
    }

    Routine get_return_object() noexcept {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() const noexcept { return {}; }
    coro::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    [[noreturn]] void unhandled_exception() const noexcept { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  /// A routine that was never started is destroyed without running.
  ~Routine() { reset(); }

  /// Hands the coroutine over to whoever runs it.
  [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) noexcept : handle_(handle) {}
  void reset() noexcept {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }

  Handle handle_;
};

/// What `co_await wait(...)` and `co_await nextFrame()` suspend on.
class [[nodiscard]] WaitFor {
 public:
  explicit WaitFor(double seconds) noexcept : seconds_(seconds) {}

  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const noexcept {
    routine.promise().waitSeconds = seconds_;
  }
  void await_resume() const noexcept {}

 private:
  double seconds_;
};

/// Resumes once `seconds` of game time have passed since this call, in the first
/// frame that reaches them, and never in the frame of the call: a wait of zero or
/// less resumes in the next frame. Pausing the clock pauses the wait.
[[nodiscard]] inline WaitFor wait(double seconds) noexcept {
  SR_ASSERT(!std::isnan(seconds), "a routine's wait must be a number of seconds");
  return WaitFor(seconds > 0.0 ? seconds : 0.0);
}

/// Resumes in the next frame, however short it is.
[[nodiscard]] inline WaitFor nextFrame() noexcept {
  return WaitFor(0.0);
}

}  // namespace platform
