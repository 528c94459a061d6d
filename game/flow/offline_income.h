#pragma once
// The gang income earned while the game was closed, paid at the load as one sum: n payouts
// of the per-interval amount give the same coins as paying them one by one, however large n
// is, without a loop of n.
#include <cstdint>

namespace cagebreak {

class CurrencyManager;

// Whole income intervals in `elapsedSeconds` (trunc(elapsed / interval), in doubles). 0 for an
// interval of 0 or less, or a clock set back; saturates at the 64-bit limit.
int64_t OfflinePayoutCount(double elapsedSeconds, float coinGainTimeInterval);

// `payouts` payouts of `payout` coins each, summed in 64 bits and saturating there.
int64_t OfflineIncome(int64_t payouts, int32_t payout);

// Adds `coins` through AddCoins, so the level's coins and the texts follow as for any payout.
// AddCoins takes 32 bits and stops both counters at the ends of that range; three calls of the
// largest amount saturate any balance, so at most three calls give the exact result of adding
// the whole sum one payout at a time. An amount of 0 still refreshes the texts once.
void AddManyCoins(CurrencyManager& currency, int64_t coins);

}  // namespace cagebreak
