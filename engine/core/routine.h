#pragma once
// Resumable routines: C++20 coroutines started on a component.
//
//   cb::Routine Fighter::FireLoop(float delay) {
//     co_await cb::WaitForSeconds(0.015f);       // seconds of game time (time scale applies)
//     while (!target) co_await cb::NextFrame();  // one frame
//     co_await Reload();                         // another routine, run to its end
//   }
//   StartRoutine(FireLoop(0.5f));
//
// Starting a routine runs its first step at once, up to its first wait. Waits resume in the
// routine pass of a later frame, which runs after every component's Update and before
// LateUpdate; a wait never ends in the frame it began. Deactivating or destroying the owner's
// scene object ends its routines; so does StopRoutine / StopAllRoutines.
//
// Build with clang++ (the presets do): GCC 12 destroys the temporaries of a co_await
// expression twice, so `co_await WaitUntil([ptr] {...})` with a shared_ptr capture, or
// `co_await Child(std::string(...))`, would free them early.
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace cb {

class Component;
class RoutineScheduler;

// Names a started routine by its slot in the scheduler; IsRunning tells false once it has
// ended, and a handle from a routine that never started names nothing.
using RoutineHandle = SlotId;

// What the scheduler keeps of one started routine. It lives in the routine's own coroutine
// frame (in its promise), so a resume reads the frame it is about to run anyway, and a start
// allocates nothing beyond the frame. It ends with the frame: the scheduler reads it no more
// once the routine has finished.
struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  RoutineHandle handle;
  coro::coroutine_handle<> coroutine;  // the frame this state lives in
  Component* owner = nullptr;  // ends with its owner, so never outlives it
  size_t entry = 0;            // its place in the scheduler's start-order list
  std::function<bool()> until;
  RoutineHandle child;
  std::exception_ptr error;  // what the last step threw
  bool running = false;
  bool cancelled = false;
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct NextFrame {};
// Waits until the condition holds; it is checked once per routine pass.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  struct ChildAwaiter {
    RoutineState* parent;
    Handle child;             // a routine to start, or empty
    RoutineHandle running{};  // or one already running
    bool await_ready() const noexcept { return false; }
    bool await_suspend(coro::coroutine_handle<>);
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState state;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { state.error = std::current_exception(); }

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitUntil w);
    ChildAwaiter await_transform(Routine&& child);
    ChildAwaiter await_transform(RoutineHandle running);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace cb
