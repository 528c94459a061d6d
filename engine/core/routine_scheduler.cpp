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
  state.scheduler->SuspendOn(state, WaitKind::Seconds,
                             state.scheduler->time().time() + static_cast<double>(w.seconds));
  return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  state.scheduler->SuspendOn(state, WaitKind::NextFrame);
  return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  state.until = std::move(w.condition);
  state.scheduler->SuspendOn(state, WaitKind::Until);
  return {};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter{&state, child.Release(), {}};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(RoutineHandle running) {
  return ChildAwaiter{&state, {}, running};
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

void RoutineScheduler::SetWait(Entry& e, WaitKind kind) {
  if (e.wait == WaitKind::Routine) --routineWaits_;
  if (kind == WaitKind::Routine) ++routineWaits_;
  e.wait = kind;
}

void RoutineScheduler::SuspendOn(RoutineState& s, WaitKind kind, double wakeTime) {
  Entry& e = EntryOf(s);
  SetWait(e, kind);
  e.wakeTime = wakeTime;
  e.suspendFrame = FrameBits(time_.frameCount());
}

RoutineState* RoutineScheduler::Lookup(RoutineHandle h) const {
  return slots_.Get(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  // A finished routine's slot is freed, so a live lookup names an unfinished routine.
  RoutineState* s = Lookup(h);
  return s && !s->cancelled;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle co = routine.Release();
  if (!co) return {};
  if (owner.destroyed() || !owner.sceneObject().activeInHierarchy()) {
    co.destroy();
    return {};
  }
  RoutineState& s = co.promise().state;
  s.scheduler = this;
  s.handle = slots_.Insert(&s);
  s.coroutine = co;
  s.owner = &owner;
  s.entry = order_.size();
  order_.push_back(Entry{&s, &owner});
  ++owner.routineCount_;
  RoutineHandle h = s.handle;
  Resume(s);
  return h;
}

void RoutineScheduler::Resume(RoutineState& s) {
  SetWait(EntryOf(s), WaitKind::None);  // by index each time: routines started below grow the list
  if (s.until) s.until = nullptr;
  s.running = true;
  s.coroutine.resume();
  s.running = false;
  const bool done = s.coroutine.done();
  if (!done && !s.cancelled && !s.error) return;
  // The routine ends here, and its state goes with its frame: keep what is still needed.
  const bool naturalEnd = done && !s.cancelled;
  const RoutineHandle self = s.handle;
  const std::exception_ptr error = std::move(s.error);
  Finish(s);
  if (error) std::rethrow_exception(error);
  if (naturalEnd && inPass_ && routineWaits_ > 0) {
    // A routine waiting on this one goes on in the same pass, so nesting adds no frames.
    for (size_t i = 0; i < order_.size(); ++i) {
      const Entry& e = order_[i];
      if (e.finished || e.wait != WaitKind::Routine) continue;
      RoutineState& p = *e.state;
      if (!p.running && p.child == self) Resume(p);
    }
  }
}

void RoutineScheduler::Finish(RoutineState& s) {
  Entry& e = EntryOf(s);
  if (e.finished) return;
  e.finished = true;
  SetWait(e, WaitKind::None);
  e.state = nullptr;
  slots_.Remove(s.handle);
  if (s.owner) --s.owner->routineCount_;
  ++finishedSinceCompact_;
  // Last: the state lives in the frame, and the frame's locals may start or stop routines
  // as they go (which may move `e`).
  s.coroutine.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
  RoutineState* s = Lookup(h);
  if (!s) return;
  s->cancelled = true;
  // A routine that stops itself ends at its next wait, when control is back here.
  if (!s->running) Finish(*s);
}

void RoutineScheduler::StopAll(const Component& owner) {
  if (owner.routineCount_ == 0) return;
  // By index: ending a routine destroys its frame, whose locals may start routines.
  for (size_t i = 0; i < order_.size(); ++i) {
    const Entry& e = order_[i];
    if (e.owner != &owner || e.finished) continue;
    RoutineState& s = *e.state;
    s.cancelled = true;
    if (!s.running) Finish(s);
  }
}

bool RoutineScheduler::Due(const Entry& e, double wakeBy, uint32_t frame) const {
  // A waiting routine is neither running nor cancelled: a cancel ends a routine at once
  // unless it runs, and a running one waits on nothing until it suspends again.
  if (e.finished || e.wait == WaitKind::None || e.suspendFrame == frame) return false;
  switch (e.wait) {
    case WaitKind::None: return false;
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return wakeBy >= e.wakeTime;
    case WaitKind::Until: return e.state->until && e.state->until();
    case WaitKind::Routine: return !IsRunning(e.state->child);
  }
  return false;
}

void RoutineScheduler::ResumeDue() {
  inPass_ = true;
  // Routines started during the pass began this frame and are not due yet.
  const size_t n = order_.size();
  // The clock stands still during the pass.
  const double wakeBy = time_.time() + kWakeTolerance;
  const uint32_t frame = FrameBits(time_.frameCount());
  for (size_t i = 0; i < n; ++i) {
    // By index again after Due: a condition may start routines, which grows the list.
    if (Due(order_[i], wakeBy, frame) && !order_[i].finished) Resume(*order_[i].state);
  }
  inPass_ = false;
  Compact();
}

void RoutineScheduler::Compact(bool force) {
  if (finishedSinceCompact_ == 0 || inPass_) return;
  if (!force && finishedSinceCompact_ * 2 < order_.size()) return;
  std::erase_if(order_, [](const Entry& e) { return e.finished; });
  for (size_t i = 0; i < order_.size(); ++i) order_[i].state->entry = i;
  finishedSinceCompact_ = 0;
}

size_t RoutineScheduler::count() const {
  size_t n = 0;
  for (const Entry& e : order_) n += e.finished ? 0 : 1;
  return n;
}

void RoutineScheduler::Clear() {
  for (size_t i = 0; i < order_.size(); ++i) {
    if (order_[i].finished) continue;
    RoutineState& s = *order_[i].state;
    s.cancelled = true;
    if (!s.running) Finish(s);
  }
  Compact(true);
}

}  // namespace cb
