// AddCoins: both counters move, the stat displays follow, and the sums stop at the ends of
// the 32-bit range instead of wrapping.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/scene.h"
#include "engine/ui/ui_text.h"
#include "game/combat/currency_manager.h"
#include "game/flow/game_managers.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {
namespace {

// Each test builds its own CurrencyScene, with the managers wired by hand, so no count carries
// over. Coins arrive either by a direct AddCoins call or through the hub's timed gang income. Two
// separate text objects tell the display paths apart: AddCoins reaches the one listed in the UI
// manager, while the currency manager's own list waits for UpdateCoinTexts.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct CurrencyScene {
  cb::Scene scene;
  GameManagers* hub = nullptr;
  CurrencyManager* currency = nullptr;
  UIManager* ui = nullptr;
  cb::UIText* hudCoins = nullptr;
  cb::UIText* ownText = nullptr;

  // The raw pointers borrow objects created in scene, so they are valid only as long as this
  // fixture lives.
  CurrencyScene() {
    hub = &scene.CreateObject("GameManagers").AddComponent<GameManagers>();
    currency = &scene.CreateObject("Currency").AddComponent<CurrencyManager>();
    ui = &scene.CreateObject("UI").AddComponent<UIManager>();
    hub->currencyManager = currency;
    hub->uiManager = ui;
    currency->gameManagers = hub;
    ui->gameManagers = hub;
    hudCoins = &scene.CreateObject("HudCoins").AddComponent<cb::UIText>();
    ownText = &scene.CreateObject("OwnText").AddComponent<cb::UIText>();
    ui->coinsTexts = {hudCoins};
    currency->coinTexts = {ownText};
  }
};

TEST(CurrencyManager, AddCoinsCountsBothAndRewritesTheStatTexts) {
  // Each counter is clamped on its own: in the last row coins stop at kMin, while the level count
  // goes from 0 to a plain -5.
  struct Row {
    int32_t coins, inLevel, add;
    int32_t coinsAfter, inLevelAfter;
    const char* shown;
  } rows[] = {
      {0, 0, 1, 1, 1, "1"},
      {1499, 10, 1, 1500, 11, "1500"},
      {5, 5, -7, -2, -2, "-2"},  // nothing in the game adds a negative amount; it lowers both
      {kMax - 1, 3, 1, kMax, 4, "2147483647"},
      {kMax - 1, kMax, 5, kMax, kMax, "2147483647"},  // saturates, never wraps negative
      {kMin + 1, 0, -5, kMin, -5, "-2147483648"},
  };
  for (const Row& r : rows) {
    // A fresh scene per row leaves ownText empty beforehand, which the last check relies on.
    CurrencyScene s;
    s.currency->coins = r.coins;
    s.currency->coinsInThislevel = r.inLevel;
    s.currency->AddCoins(r.add);
    EXPECT_EQ(s.currency->coins, r.coinsAfter) << r.coins << " + " << r.add;
    EXPECT_EQ(s.currency->coinsInThislevel, r.inLevelAfter) << r.inLevel << " + " << r.add;
    EXPECT_EQ(s.hudCoins->text, r.shown);
    EXPECT_EQ(s.ownText->text, "") << "the manager's own texts follow only UpdateCoinTexts";
  }
}

TEST(CurrencyManager, ResetLevelCoinsAndUpdateCoinTexts) {
  CurrencyScene s;
  s.currency->AddCoins(42);
  s.currency->ResetLevelCoins();
  EXPECT_EQ(s.currency->coinsInThislevel, 0);
  EXPECT_EQ(s.currency->coins, 42);
  cb::UIText& second = s.scene.CreateObject("Second").AddComponent<cb::UIText>();
  // A second entry shows that the update writes the whole list, not just its first text.
  s.currency->coinTexts.push_back(&second);
  s.currency->UpdateCoinTexts();
  EXPECT_EQ(s.ownText->text, "42");
  EXPECT_EQ(second.text, "42");
  s.currency->coinTexts.clear();
  s.currency->UpdateCoinTexts();  // nothing to write
}

TEST(CurrencyManager, GangIncomePaysThroughAddCoins) {
  CurrencyScene s;
  // 0.5 and 1/64 are exact in binary, so 32 frames sum to exactly 0.5 and rounding cannot shift
  // the payout frame.
  s.hub->coinGainTimeInterval = 0.5f;
  s.hub->coinsPerTimePerGangMember = 1.5f;
  s.scene.RunFrame(1.0f / 64);  // the hub's start-up reset clears the gang
  // Set only after the first frame, or the reset would wipe it and no income would follow.
  s.hub->currentGangMemberAmount = 3;
  s.hub->gameInProgress = true;
  for (int i = 0; i < 33; ++i) s.scene.RunFrame(1.0f / 64);  // 32 frames fill 0.5 s, the 33rd pays
  EXPECT_EQ(s.currency->coins, 4) << "3 x 1.5 = 4.5, cut to 4";
  EXPECT_EQ(s.currency->coinsInThislevel, 4);
  EXPECT_EQ(s.hudCoins->text, "4");
}

}  // namespace
}  // namespace cagebreak
