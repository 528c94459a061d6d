/*
 * Keeps the spendable balance and a per-level tally. AddCoins raises both together and then has
 * the hub's UI manager redraw the stats, while UpdateCoinTexts is a separate path that writes the
 * balance into this component's own labels.
 */
#include "game/combat/currency_manager.h"

#include <limits>

#include "engine/math/number_text.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

namespace {
// The sum is formed in 64 bits, where two 32-bit values cannot overflow, and then clamped:
// 2147483647 + 1 stays 2147483647.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + int64_t{b};
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}
}  // namespace

void CurrencyManager::Describe(cb::TypeBuilder<CurrencyManager>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, coins);
  CB_FIELD(t, coinsInThislevel);
  CB_FIELD(t, coinTexts);
  t.Operation("AddCoins", &CurrencyManager::AddCoins);
  t.Operation("ResetLevelCoins", &CurrencyManager::ResetLevelCoins);
  t.Operation("UpdateCoinTexts", &CurrencyManager::UpdateCoinTexts);
}

void CurrencyManager::AddCoins(int32_t _coins) {
  coins = SaturatingAdd(coins, _coins);
  coinsInThislevel = SaturatingAdd(coinsInThislevel, _coins);
  // Both counters are already updated here, so a missing hub or UI manager costs the redraw and a
  // warning, not the coins.
  GameManagers* gm = gameManagers.get();
  if (!gm) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  if (UIManager* ui = gm->uiManager.get()) {
    ui->UpdateStatTexts();
  } else {
    WarnMissingReference(*gm, "uiManager");
  }
}

void CurrencyManager::ResetLevelCoins() { coinsInThislevel = 0; }

void CurrencyManager::UpdateCoinTexts() {
  const std::string text = cb::FormatInt(coins);
  for (const cb::Ref<cb::UIText>& t : coinTexts)
    if (cb::UIText* label = t.get()) label->SetText(text);
}

}  // namespace cagebreak
