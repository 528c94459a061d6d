// The test clock's time zone rule: a standard offset and listed changes.
#include <gtest/gtest.h>

#include "engine/store/clock.h"

namespace cb {
namespace {

using namespace std::chrono;

Instant Utc(year_month_day day, hours h, minutes m = minutes{0}) { return sys_days{day} + h + m; }

TEST(FixedClock, OffsetFollowsTheChangeInForceAtTheInstantAsked) {
  FixedClock clock(Utc(2024y / January / 15, hours{12}), hours{1});
  // Central European summer time 2024, written out; added out of order on purpose.
  clock.AddOffsetChange(Utc(2024y / October / 27, hours{1}), hours{1});
  clock.AddOffsetChange(Utc(2024y / March / 31, hours{1}), hours{2});

  struct Case {
    Instant at;
    UtcOffset expected;
  };
  const Case cases[] = {
      {Utc(2023y / July / 1, hours{0}), hours{1}},  // before any listed change: standard
      {Utc(2024y / March / 31, hours{1}) - seconds{1}, hours{1}},
      {Utc(2024y / March / 31, hours{1}), hours{2}},  // a change applies from its instant on
      {Utc(2024y / July / 15, hours{12}), hours{2}},
      {Utc(2024y / October / 27, hours{1}) - seconds{1}, hours{2}},
      {Utc(2024y / October / 27, hours{1}), hours{1}},
      {Utc(2030y / July / 1, hours{0}), hours{1}},  // after the last change: its offset stays
  };
  for (const Case& c : cases) EXPECT_EQ(clock.UtcOffsetAt(c.at), c.expected);
}

TEST(FixedClock, NowMovesOnlyWhenTold) {
  const Instant start = Utc(2024y / January / 15, hours{12});
  FixedClock clock(start);
  EXPECT_EQ(clock.Now(), start);
  EXPECT_EQ(clock.UtcOffsetAt(start), seconds{0});
  clock.Advance(minutes{10});
  EXPECT_EQ(clock.Now(), start + minutes{10});
  clock.SetNow(start - hours{24});  // a clock set back
  EXPECT_EQ(clock.Now(), start - hours{24});
}

}  // namespace
}  // namespace cb
