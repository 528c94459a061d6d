/*
 * Books frame time by phase in a ring of rows, the newest just behind next_. A lap timer hands
 * each span to Add. Charge books time measured inside such a span, so it must run before the Add
 * that closes it.
 */
#include "engine/core/frame_timings.h"

#include <algorithm>
#include <cassert>

namespace cb {

const char* FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Physics: return "physics";
    case FramePhase::Nav: return "nav";
    case FramePhase::Update: return "update";
    case FramePhase::LateUpdate: return "late update";
    case FramePhase::Render: return "render";
  }
  return "?";
}

FrameTimings::FrameTimings(size_t framesKept) : rows_(std::max<size_t>(framesKept, 1)) {}

void FrameTimings::BeginFrame() {
  rows_[next_].fill(0);
  next_ = (next_ + 1) % rows_.size();
  count_ = std::min(count_ + 1, rows_.size());
  charged_ = 0;
}

FrameTimings::Row& FrameTimings::OpenRow() {
  if (count_ == 0) BeginFrame();
  return rows_[(next_ + rows_.size() - 1) % rows_.size()];
}

void FrameTimings::Add(FramePhase phase, double ms) {
  // Charge(Nav, 2) then Add(Update, 5) books 2 ms and 3 ms; an overcharged span books zero.
  const double own = std::max(0.0, ms - charged_);
  charged_ = 0;
  OpenRow()[static_cast<size_t>(phase)] += static_cast<float>(own);
}

void FrameTimings::Charge(FramePhase phase, double ms) {
  // OpenRow may begin a frame, which clears charged_, so it runs before the sum.
  OpenRow()[static_cast<size_t>(phase)] += static_cast<float>(ms);
  charged_ += ms;
}

const FrameTimings::Row& FrameTimings::At(size_t i) const {
  assert(i < count_ && "FrameTimings::At past the frames kept");
  // With 4 rows, 2 used and next_ at 2, this gives (2 + 4 - 2) % 4 = 0; adding the size first
  // keeps the unsigned subtraction from wrapping.
  const size_t oldest = (next_ + rows_.size() - count_) % rows_.size();
  return rows_[(oldest + i) % rows_.size()];
}

std::vector<float> FrameTimings::Series(FramePhase phase) const {
  std::vector<float> out(count_);
  for (size_t i = 0; i < count_; ++i) out[i] = At(i)[static_cast<size_t>(phase)];
  return out;
}

FrameLapTimer::FrameLapTimer(FrameTimings* timings) : timings_(timings) {
  if (timings_) last_ = FrameTimings::Clock::now();
}

void FrameLapTimer::Lap(FramePhase phase) {
  if (!timings_) return;
  const auto now = FrameTimings::Clock::now();
  timings_->Add(phase, std::chrono::duration<double, std::milli>(now - last_).count());
  last_ = now;
}

}  // namespace cb
