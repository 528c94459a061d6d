#include "engine/store/clock.h"

#include <algorithm>
#include <ctime>

namespace cb {

SystemClock::SystemClock() {
  // localtime_r need not read TZ itself; tzset makes it use the zone in force now.
  tzset();
}

Instant SystemClock::Now() const { return std::chrono::system_clock::now(); }

UtcOffset SystemClock::UtcOffsetAt(Instant at) const {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count();
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return UtcOffset{0};
  return UtcOffset{local.tm_gmtoff};
}

FixedClock::FixedClock(Instant now, UtcOffset standardOffset)
    : now_(now), standardOffset_(standardOffset) {}

UtcOffset FixedClock::UtcOffsetAt(Instant at) const {
  // The last change at or before `at` rules; before the first one the standard offset does.
  auto after = std::upper_bound(changes_.begin(), changes_.end(), at,
                                [](Instant t, const OffsetChange& c) { return t < c.from; });
  return after == changes_.begin() ? standardOffset_ : std::prev(after)->offset;
}

void FixedClock::AddOffsetChange(Instant from, UtcOffset offset) {
  auto at = std::upper_bound(changes_.begin(), changes_.end(), from,
                             [](Instant t, const OffsetChange& c) { return t < c.from; });
  changes_.insert(at, OffsetChange{from, offset});
}

}  // namespace cb
