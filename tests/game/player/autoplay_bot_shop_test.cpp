// The bot in the shipped game with coins to spend: after Play it walks to both counters of the
// first base and taps every "+" the panels show clickable, through the pointer; switched off, it
// leaves every coin unspent.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/combat/character.h"
#include "game/combat/currency_manager.h"
#include "game/flow/game_managers.h"
#include "game/player/autoplay_bot.h"
#include "game/player/player_controller.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

TEST(AutoplayBotShopping, SpendsItsCoinsAtBothCountersBeforeHeadingOutOrNotAtAll) {
  constexpr float kFrame = 1 / 60.0f;
  constexpr int32_t kCoins = 400;
  for (bool shops : {true, false}) {
    SCOPED_TRACE(shops);
    testing::ShippedScene s;
    AutoplayBot bot(*s.scene, shops);
    cb::Input& input = s.scene->Service<cb::Input>();
    s.scene->RunFrame(kFrame);
    GameManagers* hub = s.scene->FindWithTag("GameManagers")->GetComponent<GameManagers>();
    hub->currencyManager->coins = kCoins;  // after the hub's start, which zeroes the balance
    const float damage = hub->playerCurrentDamage, health = hub->playerCurrentHealth;
    long long frame = 1;
    float furthestFromBase = 0;
    for (; frame < 60 * 8; ++frame) {
      bot.Feed(input, {frame, frame * static_cast<double>(kFrame)});
      s.scene->RunFrame(kFrame);
      if (shops && hub->currentGangMemberAmount == 0) {
        // Still shopping: nobody has walked out of the base yet.
        furthestFromBase = std::max(furthestFromBase, -hub->player->transform().position().z);
      }
    }
    const int32_t left = hub->currencyManager->coins;
    if (!shops) {
      EXPECT_GE(left, kCoins);  // and picked up a few on the way
      EXPECT_EQ(hub->playerCurrentDamage, damage);
      continue;
    }
    EXPECT_LT(left, kCoins);
    EXPECT_GT(hub->playerCurrentDamage, damage);
    EXPECT_GT(hub->playerCurrentHealth, health);
    EXPECT_GE(hub->currentGangMemberAmount, 1);
    EXPECT_LT(furthestFromBase, 10) << "the base runs to z = -10";
    // Everything it could afford is bought: no price left at or under the balance.
    for (float price : {hub->damageUpgradeCurrentCost, hub->healthUpgradeCurrentCost,
                        hub->fireRateUpgradeCurrentCost, hub->gangUpgradeCurrentCost})
      EXPECT_GT(price, static_cast<float>(left));
  }
}

}  // namespace
}  // namespace cagebreak
