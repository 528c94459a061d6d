/*
 * Turns the time away into a payout count, the count into coins, and the coins into 32-bit
 * AddCoins calls, clamping at each step instead of overflowing.
 */
#include "game/flow/offline_income.h"

#include <cmath>
#include <limits>

#include "game/combat/currency_manager.h"

namespace cagebreak {

namespace {
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
}  // namespace

int64_t OfflinePayoutCount(double elapsedSeconds, float coinGainTimeInterval) {
  if (!(coinGainTimeInterval > 0) || !(elapsedSeconds > 0)) return 0;  // also NaN
  // 125 seconds at an interval of 60 give 2, and the 5 seconds left over pay nothing.
  const double n = std::trunc(elapsedSeconds / static_cast<double>(coinGainTimeInterval));
  // 2^63 is the first double past the 64-bit range.
  if (n >= 9223372036854775808.0) return kMax64;
  return static_cast<int64_t>(n);
}

int64_t OfflineIncome(int64_t payouts, int32_t payout) {
  int64_t sum = 0;
  // An overflow means neither factor is 0, so equal signs saturate upwards and unequal ones
  // downwards.
  if (__builtin_mul_overflow(payouts, int64_t{payout}, &sum)) return (payouts > 0) == (payout > 0) ? kMax64 : kMin64;
  return sum;
}

void AddManyCoins(CurrencyManager& currency, int64_t coins) {
  constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
  int calls = 0;
  do {
    // 5,000,000,000 coins go out as 2,147,483,647 twice and then 705,032,706.
    const int64_t part = coins > kMax32 ? kMax32 : coins < kMin32 ? kMin32 : coins;
    currency.AddCoins(static_cast<int32_t>(part));
    coins -= part;
  } while (coins != 0 && ++calls < 3);
}

}  // namespace cagebreak
