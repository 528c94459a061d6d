#pragma once
// The local clock: what time it is, and how far local time is from UTC at a given instant.
// Saves stamp the local date-time and a later run turns it back into an instant, so the
// offset has to be the one that applied at the stamped instant (daylight saving moves it),
// not the one in force now.
#include <chrono>
#include <vector>

namespace cb {

// A point in time on the UTC time line: system_clock's time point, which counts from
// 1970-01-01 00:00:00 UTC without leap seconds.
using Instant = std::chrono::system_clock::time_point;
// Local time minus UTC, in whole seconds: +3600 in Central European winter, -18000 in New York.
using UtcOffset = std::chrono::seconds;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant Now() const = 0;
  virtual UtcOffset UtcOffsetAt(Instant at) const = 0;
};

// The operating system's clock and time zone (TZ, or the system's zone when TZ is unset).
class SystemClock final : public Clock {
 public:
  // Reads the time zone once (tzset); a later change of TZ needs a new SystemClock.
  SystemClock();
  Instant Now() const override;
  // An instant the C library cannot convert (years far outside +-2^31) reads as UTC.
  UtcOffset UtcOffsetAt(Instant at) const override;
};

// A clock that shows what a test sets. Time stands still until SetNow or Advance. The zone is
// a standard offset plus changes that take effect at given instants (a daylight-saving rule
// written out), so a test can stamp in summer and read back in winter.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(Instant now, UtcOffset standardOffset = UtcOffset{0});

  Instant Now() const override { return now_; }
  UtcOffset UtcOffsetAt(Instant at) const override;

  void SetNow(Instant now) { now_ = now; }
  void Advance(std::chrono::system_clock::duration by) { now_ += by; }
  // From `from` on (inclusive) the offset is `offset`, until the next later change.
  void AddOffsetChange(Instant from, UtcOffset offset);

 private:
  struct OffsetChange {
    Instant from;
    UtcOffset offset;
  };
  Instant now_;
  UtcOffset standardOffset_;
  std::vector<OffsetChange> changes_;  // sorted by `from`
};

// Another clock seen `shift` later (earlier when negative), in the same zone: a run of the
// game at another moment, to try what a save makes of the time between two runs.
class ShiftedClock final : public Clock {
 public:
  ShiftedClock(const Clock& base, std::chrono::system_clock::duration shift) : base_(base), shift_(shift) {}
  Instant Now() const override { return base_.Now() + shift_; }
  UtcOffset UtcOffsetAt(Instant at) const override { return base_.UtcOffsetAt(at); }

 private:
  const Clock& base_;
  std::chrono::system_clock::duration shift_;
};

}  // namespace cb
