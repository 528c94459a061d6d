// A dropped coin of the shipped template, end to end through real physics: the player inside
// its magnet volume draws it in, the player character's collision with it collects it (one
// coin through CurrencyManager.AddCoins, the HUD text rewritten, the pick-up sound), and the
// coin is gone.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/ui/ui_text.h"
#include "game/combat/coin.h"
#include "game/combat/currency_manager.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {
namespace {

using testing::CombatScene;

TEST(CoinPickup, TheMagnetDrawsTheCoinInAndTheTouchCollectsIt) {
  CombatScene s;
  s.Player();
  CurrencyManager& currency = s.scene->CreateObject("Currency").AddComponent<CurrencyManager>();
  UIManager& ui = s.scene->CreateObject("UI").AddComponent<UIManager>();
  cb::UIText& hudCoins = s.scene->CreateObject("HudCoins").AddComponent<cb::UIText>();
  ui.gameManagers = s.hub;
  ui.coinsTexts = {&hudCoins};
  currency.gameManagers = s.hub;
  s.hub->currencyManager = &currency;
  s.hub->uiManager = &ui;
  s.hub->coinMagnetSmoothDampSmoothTime = 0.15f;  // the shipped tuning
  s.hub->coinMagnetSmoothDampMaxSpeed = 25;

  // Inside the magnet's 3-unit reach of the player's capsule, but not touching it.
  cb::SceneObject& coin = s.scene->Instantiate(*s.hub->coinParticleTemplate, {0, 1, 2.8f}, cb::Quat::Identity());
  ASSERT_NE(coin.GetComponent<Coin>(), nullptr);
  coin.GetComponent<Coin>()->gameManagers = s.hub;  // as a fighter's coin drop hands it over
  cb::Ref<cb::SceneObject> coinRef = &coin;
  s.Begin();
  const int32_t before = currency.coins;

  float lastZ = 2.8f;
  int frames = 0;
  for (; coinRef && frames < 120; ++frames) {
    EXPECT_LE(coinRef->transform().position().z, lastZ + 1e-4f) << "only ever towards the player";
    lastZ = coinRef->transform().position().z;
    s.Frames(1);
  }
  EXPECT_FALSE(coinRef) << "collected within " << frames << " frames";
  EXPECT_LT(frames, 60) << "the magnet, not gravity, brought it in";
  EXPECT_EQ(currency.coins, before + 1);
  EXPECT_EQ(currency.coinsInThislevel, 1);
  EXPECT_EQ(hudCoins.text, std::to_string(before + 1));
  EXPECT_EQ(s.PlayedCount("sounds/pick_up_coin.wav"), 1);
}

TEST(CoinPickup, ACoinOutOfReachOnlyFalls) {
  CombatScene s;
  s.Player();
  s.hub->coinMagnetSmoothDampSmoothTime = 0.15f;
  s.hub->coinMagnetSmoothDampMaxSpeed = 25;
  cb::SceneObject& coin = s.scene->Instantiate(*s.hub->coinParticleTemplate, {0, 1, 6}, cb::Quat::Identity());
  coin.GetComponent<Coin>()->gameManagers = s.hub;
  s.Begin();
  s.Frames(20);
  const cb::Vec3 at = coin.transform().position();
  EXPECT_NEAR(at.z, 6, 1e-4f);
  EXPECT_NEAR(at.x, 0, 1e-4f);
  EXPECT_LT(at.y, 1) << "gravity still acts";
}

}  // namespace
}  // namespace cagebreak
