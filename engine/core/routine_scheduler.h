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
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;
  long long suspendFrame = 0;
  std::function<bool()> until;
  RoutineHandle child;
  bool running = false;
  bool finished = false;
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

  // For the awaiters: the clock waits are measured on, and recording what a routine waits for.
  const FrameTime& time() const { return time_; }
  void SuspendOn(RoutineState& s, WaitKind kind);

 private:
  RoutineState* Lookup(RoutineHandle h) const;
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  void Compact();
  bool Due(RoutineState& s) const;

  const FrameTime& time_;
  SlotTable<RoutineState> slots_;
  std::vector<std::unique_ptr<RoutineState>> order_;  // start order
  bool inPass_ = false;
  size_t finishedSinceCompact_ = 0;
};
}  // namespace cb
