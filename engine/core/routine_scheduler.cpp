#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace cb {
namespace {
// Accumulated frame times are not exact: a wait of 1.5 s at 0.02 s per frame must end on the
// 75th frame, not the 76th because 75 x 0.02 came out a hair under 1.5.
constexpr double kWakeTolerance = 1e-6;
}  // namespace

// Awaiters ---------------------------------------------------------------------------------

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  state->wakeTime = state->scheduler->time().time() + static_cast<double>(w.seconds);
  state->scheduler->SuspendOn(*state, WaitKind::Seconds);
  return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  state->scheduler->SuspendOn(*state, WaitKind::NextFrame);
  return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  state->until = std::move(w.condition);
  state->scheduler->SuspendOn(*state, WaitKind::Until);
  return {};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter{state, child.Release(), {}};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(RoutineHandle running) {
  return ChildAwaiter{state, {}, running};
}

bool Routine::ChildAwaiter::await_suspend(coro::coroutine_handle<>) {
  RoutineScheduler& sched = *parent->scheduler;
  RoutineHandle h = running;
  if (child) {
    Routine r;
    r.handle_ = child;
    h = sched.Start(*parent->owner, std::move(r));
  }
  // A child that ended in its first step lets the parent go on without a pause.
  if (!sched.IsRunning(h)) return false;
  parent->child = h;
  sched.SuspendOn(*parent, WaitKind::Routine);
  return true;
}

// Scheduler --------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::SuspendOn(RoutineState& s, WaitKind kind) {
  s.wait = kind;
  s.suspendFrame = time_.frameCount();
}

RoutineState* RoutineScheduler::Lookup(RoutineHandle h) const {
  return slots_.Get(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  RoutineState* s = Lookup(h);
  return s && !s->finished && !s->cancelled;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle co = routine.Release();
  if (!co) return {};
  if (owner.destroyed() || !owner.sceneObject().activeInHierarchy()) {
    co.destroy();
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  RoutineState& s = *state;
  s.scheduler = this;
  s.handle = slots_.Insert(&s);
  s.coroutine = co;
  s.owner = &owner;
  co.promise().state = &s;
  order_.push_back(std::move(state));
  ++owner.routineCount_;
  RoutineHandle h = s.handle;
  Resume(s);
  return h;
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  s.until = nullptr;
  s.running = true;
  s.coroutine.resume();
  s.running = false;
  std::exception_ptr error = s.coroutine.promise().error;
  bool naturalEnd = s.coroutine.done() && !s.cancelled;
  RoutineHandle self = s.handle;
  if (s.coroutine.done() || s.cancelled || error) Finish(s);
  if (error) std::rethrow_exception(error);
  if (naturalEnd && inPass_) {
    // A routine waiting on this one goes on in the same pass, so nesting adds no frames.
    for (size_t i = 0; i < order_.size(); ++i) {
      RoutineState& p = *order_[i];
      if (!p.finished && !p.running && p.wait == WaitKind::Routine && p.child == self) Resume(p);
    }
  }
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.finished) return;
  s.finished = true;
  if (s.coroutine) {
    s.coroutine.destroy();
    s.coroutine = {};
  }
  slots_.Remove(s.handle);
  if (s.owner) --s.owner->routineCount_;
  s.until = nullptr;
  ++finishedSinceCompact_;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  RoutineState* s = Lookup(h);
  if (!s || s->finished) return;
  s->cancelled = true;
  // A routine that stops itself ends at its next wait, when control is back here.
  if (!s->running) Finish(*s);
}

void RoutineScheduler::StopAll(const Component& owner) {
  if (owner.routineCount_ == 0) return;
  for (auto& s : order_) {
    if (s->owner == &owner && !s->finished) {
      s->cancelled = true;
      if (!s->running) Finish(*s);
    }
  }
}

bool RoutineScheduler::Due(RoutineState& s) const {
  if (s.finished || s.running || s.cancelled) return false;
  if (s.suspendFrame >= time_.frameCount()) return false;
  switch (s.wait) {
    case WaitKind::None: return false;
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return time_.time() + kWakeTolerance >= s.wakeTime;
    case WaitKind::Until: return s.until && s.until();
    case WaitKind::Routine: return !IsRunning(s.child);
  }
  return false;
}

void RoutineScheduler::ResumeDue() {
  inPass_ = true;
  // Routines started during the pass began this frame and are not due yet.
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *order_[i];
    if (Due(s)) Resume(s);
  }
  inPass_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  if (finishedSinceCompact_ == 0 || inPass_) return;
  std::erase_if(order_, [](const std::unique_ptr<RoutineState>& s) { return s->finished; });
  finishedSinceCompact_ = 0;
}

size_t RoutineScheduler::count() const {
  size_t n = 0;
  for (auto& s : order_) n += s->finished ? 0 : 1;
  return n;
}

void RoutineScheduler::Clear() {
  for (auto& s : order_) {
    s->cancelled = true;
    if (!s->finished && !s->running) Finish(*s);
  }
  Compact();
}

}  // namespace cb
