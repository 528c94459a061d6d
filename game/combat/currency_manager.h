#pragma once
// The player's coins, the game's only currency. One per scene, reached as
// GameManagers.currencyManager. Coins come in through AddCoins (a coin picked up, gang income,
// a loaded save); the shops and the shoulder-gun upgrades subtract their costs from `coins`
// directly, and a reset of the current values sets it to 0.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_text.h"

namespace cagebreak {

class GameManagers;

class CurrencyManager : public cb::Component {
  CB_COMPONENT(CurrencyManager, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;  // to reach the UI manager
  int32_t coins = 0;                   // the balance; saved
  int32_t coinsInThislevel = 0;        // added through AddCoins since the last ResetLevelCoins
  // Filled only by UpdateCoinTexts; the balance on screen follows UIManager.coinsTexts.
  std::vector<cb::Ref<cb::UIText>> coinTexts;

  // Adds to both counters, then rewrites every stat display. The sums stop at the ends of the
  // 32-bit range instead of wrapping, so a very rich player's balance never turns negative.
  void AddCoins(int32_t _coins);
  void ResetLevelCoins();
  // Every text of coinTexts, in order, shows the balance.
  void UpdateCoinTexts();
};

}  // namespace cagebreak
