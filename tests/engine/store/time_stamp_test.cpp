// The saved time stamp's 64-bit layout, against values worked out by hand: the same instant
// in several zones, a daylight-saving change between the save and the load, the rules for
// dates within a day of 0001-01-01, plain tick counts, and texts that are not a stamp.
#include "engine/store/time_stamp.h"

#include <gtest/gtest.h>

namespace cb {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kHour = 3600 * kTicksPerSecond;
// 2024-01-15 12:00:00 UTC: 1705320000 s after 1970.
const Instant kWinter = Instant{} + 1705320000s;
constexpr std::int64_t kWinterTicks = 638'409'168'000'000'000;
// Bit 63 set on kWinterTicks, as the save writes it.
constexpr std::int64_t kWinterStamp = -8'584'962'868'854'775'808;

TEST(TimeStamp, AnInstantIsStampedAsUtcTicksWithTheLocalBitAndReadBackAsItsLocalTime) {
  struct Row {
    const char* zone;
    UtcOffset offset;
  } rows[] = {{"-8 h", -8h}, {"UTC", 0h}, {"+5:30", 5h + 30min}};
  for (const Row& r : rows) {
    const FixedClock clock(kWinter, r.offset);
    const std::int64_t stamp = TimeStampAt(kWinter, clock);
    EXPECT_EQ(stamp, kWinterStamp) << r.zone << ": the zone does not change the stamp";
    EXPECT_EQ(FormatTimeStamp(stamp), "-8584962868854775808") << r.zone;
    EXPECT_EQ(LocalTicksAt(kWinter, clock), kWinterTicks + r.offset.count() * kTicksPerSecond) << r.zone;
    EXPECT_EQ(DecodeTimeStamp(stamp, clock), LocalTicksAt(kWinter, clock)) << r.zone;
  }
}

TEST(TimeStamp, TheOffsetOfTheStampedInstantRulesNotTheOneOfTheLoad) {
  // Central European time: +1 h, +2 h from 2024-03-31 01:00 UTC to 2024-10-27 01:00 UTC.
  FixedClock clock(kWinter, 1h);
  clock.AddOffsetChange(Instant{} + 1711846800s, 2h);
  clock.AddOffsetChange(Instant{} + 1729990800s, 1h);
  const Instant summer = Instant{} + 1719835200s;  // 2024-07-01 12:00 UTC
  const std::int64_t stamp = TimeStampAt(summer, clock);
  clock.SetNow(kWinter + 365 * 24h);  // read back in the next winter
  EXPECT_EQ(DecodeTimeStamp(stamp, clock), LocalTicksAt(summer, clock));
  EXPECT_EQ(*DecodeTimeStamp(stamp, clock) % (24 * kHour), 14 * kHour) << "14:00 summer time";
  EXPECT_EQ(*DecodeTimeStamp(TimeStampAt(kWinter, clock), clock) % (24 * kHour), 13 * kHour) << "13:00 winter time";
}

TEST(TimeStamp, NearTheFirstDayANegativeDifferenceWrapsAt2To62AndANegativeLocalTimeGainsADay) {
  const FixedClock india(kWinter, 5h + 30min);
  // 0001-01-01 02:00 local at +5:30 is 3.5 h before the first instant: 2^62 - 3.5 h.
  const std::int64_t stamp = EncodeTimeStamp(2 * kHour, 5h + 30min);
  EXPECT_EQ(stamp, INT64_MIN + (std::int64_t{1} << 62) - 35 * kHour / 10);
  EXPECT_EQ(DecodeTimeStamp(stamp, india), 2 * kHour);

  // One hour before the first instant, read in UTC: -1 h local, taken as 23:00 on the first day.
  const FixedClock utc(kWinter);
  EXPECT_EQ(DecodeTimeStamp(INT64_MIN + (std::int64_t{1} << 62) - kHour, utc), 23 * kHour);
}

TEST(TimeStamp, WithoutTheLocalBitTheValueIsAPlainTickCount) {
  const FixedClock india(kWinter, 5h + 30min);
  EXPECT_EQ(DecodeTimeStamp(kWinterTicks, india), kWinterTicks) << "no offset added";
  EXPECT_EQ(DecodeTimeStamp((std::int64_t{1} << 62) | 1000, india), 1000) << "bit 62 is not part of the count";
  EXPECT_EQ(DecodeTimeStamp(kMaxTicks, india), kMaxTicks);
  EXPECT_EQ(DecodeTimeStamp(kMaxTicks + 1, india), std::nullopt) << "after 9999-12-31";
  EXPECT_EQ(DecodeTimeStamp(INT64_MIN | kMaxTicks, india), std::nullopt) << "the offset takes it past 9999";
}

TEST(TimeStamp, OnlyAWholeSignedDecimalIsAStamp) {
  EXPECT_EQ(ParseTimeStamp("-8584962868854775808"), kWinterStamp);
  EXPECT_EQ(ParseTimeStamp("638409168000000000"), kWinterTicks);
  for (const char* text : {"", "-", "+5", " 5", "5 ", "12a", "1.5", "9223372036854775808", "-9223372036854775809"})
    EXPECT_EQ(ParseTimeStamp(text), std::nullopt) << "'" << text << "'";
}

}  // namespace
}  // namespace cb
