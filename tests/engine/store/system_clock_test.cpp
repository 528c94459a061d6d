// SystemClock against zones given in TZ. Each case sets TZ for this process only; this
// executable holds nothing else, and CTest runs each case in a process of its own.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "engine/store/clock.h"

namespace cb {
namespace {

using namespace std::chrono;

Instant Utc(year_month_day day, hours h, minutes m = minutes{0}) { return sys_days{day} + h + m; }

class SystemClockInZone : public ::testing::Test {
 protected:
  void UseZone(const char* tz) { ASSERT_EQ(setenv("TZ", tz, 1), 0); }
  void TearDown() override { unsetenv("TZ"); }
};

struct ZoneCase {
  Instant at;
  UtcOffset expected;
};

void ExpectOffsets(const SystemClock& clock, std::initializer_list<ZoneCase> cases) {
  for (const ZoneCase& c : cases) {
    EXPECT_EQ(clock.UtcOffsetAt(c.at), c.expected)
        << "at " << duration_cast<seconds>(c.at.time_since_epoch()).count() << " s";
  }
}

// POSIX rule strings need no zone files, so these hold on any machine.
TEST_F(SystemClockInZone, CentralEuropeChangesAtTheLastSundaysOfMarchAndOctober) {
  UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
  SystemClock clock;
  ExpectOffsets(clock, {{Utc(2024y / January / 15, hours{12}), hours{1}},
                        {Utc(2024y / March / 31, hours{1}) - seconds{1}, hours{1}},
                        {Utc(2024y / March / 31, hours{1}), hours{2}},
                        {Utc(2024y / October / 27, hours{1}) - seconds{1}, hours{2}},
                        {Utc(2024y / October / 27, hours{1}), hours{1}}});
}

TEST_F(SystemClockInZone, WestOfGreenwichOffsetsAreNegative) {
  UseZone("EST5EDT,M3.2.0,M11.1.0");
  SystemClock clock;
  ExpectOffsets(clock, {{Utc(2024y / January / 15, hours{12}), hours{-5}},
                        {Utc(2024y / July / 15, hours{12}), hours{-4}}});
}

TEST_F(SystemClockInZone, HalfHourZonesAndUtc) {
  UseZone("IST-5:30");
  EXPECT_EQ(SystemClock().UtcOffsetAt(Utc(2024y / July / 15, hours{12})), hours{5} + minutes{30});
  UseZone("UTC0");
  EXPECT_EQ(SystemClock().UtcOffsetAt(Utc(2024y / July / 15, hours{12})), seconds{0});
}

TEST_F(SystemClockInZone, ZoneFilesOfTheSystem) {
  UseZone("Europe/Berlin");
  SystemClock clock;
  if (clock.UtcOffsetAt(Utc(2024y / January / 15, hours{12})) == seconds{0})
    GTEST_SKIP() << "no zone file for Europe/Berlin (package tzdata)";
  ExpectOffsets(clock, {{Utc(2024y / January / 15, hours{12}), hours{1}},
                        {Utc(2024y / July / 15, hours{12}), hours{2}},
                        // From the zone's history: West Germany had no summer time until 1980.
                        {Utc(1979y / July / 15, hours{12}), hours{1}}});
}

}  // namespace
}  // namespace cb
