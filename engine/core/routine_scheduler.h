#pragma once
// Runs the scene's routines: keeps them in start order, resumes the ones whose wait is over,
// and ends them with their owner.
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/slot_table.h"

namespace cb {

class Component;
class FrameTime;

enum class WaitKind : uint8_t { None, Seconds, NextFrame, Until, Routine };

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
    RoutineState* state = nullptr;  // in the routine's frame: gone once finished
    const Component* owner = nullptr;
    double wakeTime = 0;  // game time, for WaitKind::Seconds
    // The low 32 bits of the frame of the last wait: a wait is never due in that frame. Frames
    // only count up, so the frame is either that one or a later one, and a later one can only
    // look the same after 2^32 frames (two years at 60 fps) of one wait. 32 bits keep an
    // entry at 32 bytes, two to a cache line, for the pass that reads them all.
    uint32_t suspendFrame = 0;
    WaitKind wait = WaitKind::None;
    bool finished = false;
  };
  static uint32_t FrameBits(long long frame) { return static_cast<uint32_t>(frame); }

  RoutineState* Lookup(RoutineHandle h) const;
  Entry& EntryOf(const RoutineState& s) { return order_[s.entry]; }
  // Every change of an entry's wait goes through here, to keep the count of routines that
  // wait on another routine.
  void SetWait(Entry& e, WaitKind kind);
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  // Drops finished entries once they are half the list (or always, with `force`): the pass
  // skips them cheaply, and each compaction renumbers the live routines' entries.
  void Compact(bool force = false);
  // `wakeBy`: the game time a Seconds wait must end by (with the tolerance); `frame`: the
  // current frame's FrameBits.
  bool Due(const Entry& e, double wakeBy, uint32_t frame) const;

  const FrameTime& time_;
  SlotTable<RoutineState> slots_;
  std::vector<Entry> order_;  // start order
  bool inPass_ = false;
  size_t finishedSinceCompact_ = 0;
  // Unfinished routines waiting on another routine: while there are none, a routine's end
  // need not look for waiters.
  size_t routineWaits_ = 0;
};
}  // namespace cb
