/*
 * Converts between instants, packed stamps and their decimal text. Writing turns an instant into
 * local ticks, then EncodeTimeStamp takes the offset off again; for a stamp marked local,
 * DecodeTimeStamp adds back the offset in force at the stored instant. No state is kept between
 * calls: the zone comes from the Clock passed in.
 */
#include "engine/store/time_stamp.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>

namespace cb {

namespace {

constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::int64_t kTicksMask = (std::int64_t{1} << 62) - 1;  // bits 61..0
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;

// Instant counts nanoseconds in 64 bits, about 1677 to 2262; instants outside that span take
// the offset of its nearest end, which is as good as any zone rule knows for them.
Instant InstantOfUtcTicks(std::int64_t utcTicks) {
  const Ticks sinceEpoch{utcTicks - kUnixEpochTicks};
  const auto lowest = std::chrono::duration_cast<Ticks>(Instant::min().time_since_epoch()) + Ticks{1};
  const auto highest = std::chrono::duration_cast<Ticks>(Instant::max().time_since_epoch()) - Ticks{1};
  // Clamp before the cast: ticks times 100 would overflow 64-bit nanoseconds for a date such as
  // year 1.
  return Instant{std::chrono::duration_cast<Instant::duration>(std::clamp(sinceEpoch, lowest, highest))};
}

std::int64_t OffsetTicksAt(std::int64_t utcTicks, const Clock& clock) {
  return std::chrono::duration_cast<Ticks>(clock.UtcOffsetAt(InstantOfUtcTicks(utcTicks))).count();
}

}  // namespace

LocalTicks LocalTicksAt(Instant at, const Clock& clock) {
  // floor rounds towards the past, so an instant 50 ns before 1970 falls in tick -1, not 0.
  const std::int64_t utc = std::chrono::floor<Ticks>(at.time_since_epoch()).count() + kUnixEpochTicks;
  return utc + std::chrono::duration_cast<Ticks>(clock.UtcOffsetAt(at)).count();
}

std::int64_t EncodeTimeStamp(LocalTicks local, UtcOffset offset) {
  std::int64_t utc = local - std::chrono::duration_cast<Ticks>(offset).count();
  // Local tick 0 at an offset of +1 h gives -36,000,000,000, stored as 2^62 - 36,000,000,000.
  if (utc < 0) utc += kTicksCeiling;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc & kTicksMask) | kLocalBit);
}

std::int64_t TimeStampAt(Instant at, const Clock& clock) {
  return EncodeTimeStamp(LocalTicksAt(at, clock), clock.UtcOffsetAt(at));
}

std::optional<LocalTicks> DecodeTimeStamp(std::int64_t stamp, const Clock& clock) {
  std::int64_t ticks = stamp & kTicksMask;
  if ((static_cast<std::uint64_t>(stamp) & kLocalBit) != 0) {
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    ticks += OffsetTicksAt(ticks, clock);
    // Still negative when an early stamp is read under a smaller offset: -1 h becomes 23:00 of the
    // first day.
    if (ticks < 0) ticks += kTicksPerDay;
  }
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return ticks;
}

std::string FormatTimeStamp(std::int64_t stamp) { return std::to_string(stamp); }

std::optional<std::int64_t> ParseTimeStamp(std::string_view text) {
  // from_chars takes a leading "-" but neither "+" nor spaces, and reports overflow.
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // A parse that stops early is refused whole, so "12x" gives nothing rather than 12.
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace cb
