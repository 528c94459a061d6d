#pragma once
// Where a frame's time went, by phase, over the last frames: what a developer overlay graphs.
// A scene measures itself only while it has a FrameTimings attached (Scene::SetFrameTimings);
// without one it reads no clock. Milliseconds of wall time.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cb {

enum class FramePhase : uint8_t { Physics, Nav, Update, LateUpdate, Render };
inline constexpr size_t kFramePhaseCount = 5;
const char* FramePhaseName(FramePhase phase);

class FrameTimings {
 public:
  using Clock = std::chrono::steady_clock;
  using Row = std::array<float, kFramePhaseCount>;

  // Keeps the last `framesKept` frames (at least one).
  explicit FrameTimings(size_t framesKept = 240);

  // Opens the row of a new frame; the oldest row goes once the buffer is full.
  void BeginFrame();
  // Adds `ms` to a phase of the open row. `Charge` also takes the time off whatever phase
  // is added next: a service measured inside another phase's span (nav inside update) is
  // counted once, in its own phase.
  void Add(FramePhase phase, double ms);
  void Charge(FramePhase phase, double ms);

  size_t frames() const { return count_; }
  // Frame `i` of those kept, oldest first.
  const Row& At(size_t i) const;
  const Row& latest() const { return At(count_ - 1); }
  // One phase over the kept frames, oldest first.
  std::vector<float> Series(FramePhase phase) const;

 private:
  Row& OpenRow();

  std::vector<Row> rows_;
  size_t next_ = 0;   // where the next frame's row goes
  size_t count_ = 0;  // rows in use
  double charged_ = 0;  // taken off the next Add
};

// Measures consecutive spans of one frame: each Lap charges the time since the previous lap
// to a phase. Does nothing, and reads no clock, when `timings` is null.
class FrameLapTimer {
 public:
  explicit FrameLapTimer(FrameTimings* timings);
  void Lap(FramePhase phase);

 private:
  FrameTimings* timings_;
  FrameTimings::Clock::time_point last_;
};

}  // namespace cb
