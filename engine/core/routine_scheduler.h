#pragma once
// Runs the scene's routines: keeps them in start order, resumes the ones whose wait is over,
// and ends them with their owner.
#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/slot_table.h"

namespace cb {

class Component;
class FrameTime;

enum class WaitKind : uint8_t { None, Seconds, NextFrame, Until, Routine };

struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  RoutineHandle handle;
  Routine::Handle coroutine;
  Component* owner = nullptr;  // ends with its owner, so never outlives it
  size_t entry = 0;            // its place in the scheduler's start-order list
  std::function<bool()> until;
  RoutineHandle child;
  bool running = false;
  bool cancelled = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameTime& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first step now. An owner that is not active in the hierarchy (or destroyed)
  // cannot run routines: the routine is dropped and the handle tests as ended.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle h) const;

  // The routine pass of one frame.
  void ResumeDue();
  size_t count() const;
  // Ends every routine (scene teardown) without resuming any.
  void Clear();

  // For the awaiters: the clock waits are measured on, and recording what a routine waits for
  // (`wakeTime`, in game seconds, for a Seconds wait).
  const FrameTime& time() const { return time_; }
  void SuspendOn(RoutineState& s, WaitKind kind, double wakeTime = 0);

 private:
  // One started routine as the pass sees it. What decides whether a plain wait is over sits
  // here, side by side in start order, so a pass over thousands of waiting routines reads
  // this list and touches a routine's own state only when it is due or waits on a condition.
  struct Entry {
    std::unique_ptr<RoutineState> state;
    const Component* owner = nullptr;
    double wakeTime = 0;        // game time, for WaitKind::Seconds
    long long suspendFrame = 0;  // the frame of the last wait: never due in that frame
    WaitKind wait = WaitKind::None;
    bool finished = false;
  };

  RoutineState* Lookup(RoutineHandle h) const;
  Entry& EntryOf(const RoutineState& s) { return order_[s.entry]; }
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  // Drops finished entries once they are half the list (or always, with `force`): the pass
  // skips them cheaply, and each compaction renumbers the live routines' entries.
  void Compact(bool force = false);
  bool Due(const Entry& e) const;

  const FrameTime& time_;
  SlotTable<RoutineState> slots_;
  std::vector<Entry> order_;  // start order
  bool inPass_ = false;
  size_t finishedSinceCompact_ = 0;
};
}  // namespace cb
