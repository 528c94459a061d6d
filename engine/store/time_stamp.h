#pragma once
// The saved time stamp: a local date-time packed into one signed 64-bit integer and kept as
// its decimal text. The layout lets a later run, maybe in another time zone or season, get
// back the local date-time of the save:
//
//   bit 63      1: the value is a local time
//   bit 62      0
//   bits 61..0  the instant as 100-ns ticks since 0001-01-01 00:00:00 UTC (the local ticks
//               minus the local offset); a negative difference has 2^62 added to it
//
// Bit 63 set makes the decimal text of any real date negative. Reading takes bits 61..0,
// brings values within one day below 2^62 back to the small negatives they were, adds the
// offset that applied at that instant and, when the result is negative, one day. A value with
// bit 63 clear is a plain count of local ticks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/clock.h"

namespace cb {

// A local date-time: 100-ns ticks since 0001-01-01 00:00:00 on the local wall clock.
using LocalTicks = std::int64_t;

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 0001-01-01 to 1970-01-01 (the epoch of Instant), 719162 days.
inline constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;
// 9999-12-31 23:59:59.9999999, the last date-time a stamp can name.
inline constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

// The local date-time of `at` on `clock`'s zone.
LocalTicks LocalTicksAt(Instant at, const Clock& clock);

// The stamp of the local date-time `local` whose offset from UTC is `offset`.
std::int64_t EncodeTimeStamp(LocalTicks local, UtcOffset offset);
// The stamp of the instant `at` on `clock`'s zone, as the save writes it.
std::int64_t TimeStampAt(Instant at, const Clock& clock);
// The local date-time a stamp names, or nothing when it names no date-time in 0001..9999.
std::optional<LocalTicks> DecodeTimeStamp(std::int64_t stamp, const Clock& clock);

// The decimal text, with "-" when negative.
std::string FormatTimeStamp(std::int64_t stamp);
// The whole text as a signed 64-bit decimal (an optional "-", digits only, in range), or
// nothing.
std::optional<std::int64_t> ParseTimeStamp(std::string_view text);

}  // namespace cb
