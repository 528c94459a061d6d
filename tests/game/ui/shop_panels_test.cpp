// The shop panels of the shipped scene: the purchase arithmetic (charges and steps cut to whole
// numbers, growth of prices and steps), what each line shows (value, price, fill, plus icon,
// clickability, the fire-rate badge), the fire-rate purchases that go to the shoulder guns once
// the player's own delay is at its limit, and one purchase made through the pointer on the real
// button that then shows in the next bullet the player fires.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "game/combat/character.h"
#include "game/combat/currency_manager.h"
#include "game/combat/shoulder_gun.h"
#include "game/combat/shoulder_gun_spawn_point.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "game/ui/base_shop_panel_controller.h"
#include "game/ui/gang_shop_panel_controller.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 60.0f;

struct Shop {
  testing::ShippedScene s;
  GameManagers* hub = nullptr;
  CurrencyManager* currency = nullptr;
  BaseShopPanelController* base = nullptr;
  GangShopPanelController* gang = nullptr;
  PlayerController* player = nullptr;
  Character* character = nullptr;

  Shop() {
    hub = s.StartFirstLevel(5);
    if (!hub) return;
    currency = hub->currencyManager.get();
    base = hub->uiManager->baseShopPanelController.get();
    gang = hub->uiManager->gangShopPanelController.get();
    player = hub->player.get();
    character = hub->PlayerCharacter();
  }
  bool ready() const { return hub && currency && base && gang && player && character; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) s.scene->RunFrame(kFrame);
  }
  std::string Text(const cb::Ref<cb::UIText>& t) const { return t->text; }
  ShoulderGun* Gun(size_t mount) const {
    return player->shoulderGunSpawnPoints.at(mount)->childShoulderGun.get();
  }
  bool Clickable(const cb::Ref<cb::UIButton>& b) const { return b->interactable; }
  bool ShowsPlus(const cb::Ref<cb::UIImage>& i) const { return i->image == hub->plusIcon; }
};

TEST(ShopPanels, PricesAndStepsGrowByTheirPercentagesCutToWholeNumbers) {
  Shop shop;
  ASSERT_TRUE(shop.ready());
  GameManagers& gm = *shop.hub;

  // Cost 100 with 10 % growth: 110, 121, 133, each increase cut.
  gm.damageUpgradeCurrentCost = 100;
  gm.damageUpgradeCostIncreasePercentage = 10;
  gm.damageUpgradeCurrentAmount = 2.5f;  // adds 2; grows by 50 % to 2.5 + trunc(1.25) = 3.5
  gm.damageUpgradeIncreasePercentage = 50;
  gm.playerCurrentDamage = 10;
  shop.currency->coins = 1000;
  shop.base->BuyDamage();
  EXPECT_EQ(shop.currency->coins, 900);
  EXPECT_EQ(gm.playerCurrentDamage, 12);
  EXPECT_FLOAT_EQ(gm.damageUpgradeCurrentAmount, 3.5f);
  EXPECT_EQ(gm.damageUpgradeCurrentCost, 110);
  shop.base->BuyDamage();
  EXPECT_EQ(gm.damageUpgradeCurrentCost, 121);
  EXPECT_EQ(gm.playerCurrentDamage, 15);  // + trunc(3.5)
  shop.base->BuyDamage();
  EXPECT_EQ(gm.damageUpgradeCurrentCost, 133);
  EXPECT_EQ(shop.currency->coins, 1000 - 100 - 110 - 121);
  EXPECT_EQ(shop.Text(shop.base->damageText), "19");  // 15 + trunc(3.5 + trunc(1.75))
  EXPECT_EQ(shop.Text(shop.base->damageCostText), "133");
  EXPECT_FLOAT_EQ(shop.base->damageFillBar->fillAmount, 0.19f);

  // Gang: one member a purchase, the price up 50 %, the panel and the HUD follow.
  gm.gangUpgradeCurrentCost = 60;
  gm.gangUpgradeCostIncreasePercentage = 50;
  gm.gangUpgradeCurrentAmount = 1;
  gm.currentGangMemberAmount = 0;
  shop.currency->coins = 100;
  shop.gang->BuyGangMembers();
  EXPECT_EQ(shop.currency->coins, 40);
  EXPECT_EQ(gm.currentGangMemberAmount, 1);
  EXPECT_EQ(gm.gangUpgradeCurrentCost, 90);
  EXPECT_EQ(shop.Text(shop.gang->gangAmountText), "1");
  EXPECT_EQ(shop.Text(shop.gang->gangCostText), "90");
  EXPECT_FALSE(shop.Clickable(shop.gang->gangPlusButton));
  EXPECT_FALSE(shop.ShowsPlus(shop.gang->gangPlus));
}

TEST(ShopPanels, APriceIsAffordableOnlyWhenTheBalanceCoversItExactly) {
  struct Case {
    const char* what;
    float cost;
    int32_t coins;
    bool bought;
    int32_t coinsAfter;
  };
  const Case cases[] = {
      {"99.9 against 99 coins", 99.9f, 99, false, 99},
      {"99.9 against 100 coins charges 99", 99.9f, 100, true, 1},
      {"exactly the balance", 15, 15, true, 0},
      // A float balance would round 33,554,431 up to 33,554,432 and take it to -1.
      {"one coin short above 2^24", 33554432.0f, 33554431, false, 33554431},
  };
  Shop shop;
  ASSERT_TRUE(shop.ready());
  GameManagers& gm = *shop.hub;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gm.healthUpgradeCurrentCost = c.cost;
    shop.currency->coins = c.coins;
    shop.base->UpdateTexts();
    EXPECT_EQ(shop.Clickable(shop.base->healthPlusButton), c.bought);
    EXPECT_EQ(shop.ShowsPlus(shop.base->healthPlus), c.bought);
    const float maxBefore = gm.playerCurrentHealth;
    shop.base->BuyHealth();
    EXPECT_EQ(shop.currency->coins, c.coinsAfter);
    EXPECT_EQ(gm.playerCurrentHealth > maxBefore, c.bought);
    EXPECT_GE(shop.currency->coins, 0);
  }
}

TEST(ShopPanels, HealthHealsFullyAndGrowsThePlayerUpToItsMaximumSize) {
  Shop shop;
  ASSERT_TRUE(shop.ready());
  GameManagers& gm = *shop.hub;
  gm.playerCurrentHealth = 100;
  shop.character->health = 40;
  gm.healthUpgradeCurrentAmount = 20;
  gm.healthUpgradeCurrentCost = 10;
  gm.playerSizeProgressionCurrentAmount = 0.25f;
  gm.playerSizeProgressionAmountIncreasePercentage = 20;  // 0.25 -> 0.3, not cut
  gm.playerMaximumSize = 1.5f;
  shop.currency->coins = 100;
  shop.base->BuyHealth();
  EXPECT_EQ(gm.playerCurrentHealth, 120);
  EXPECT_EQ(shop.character->health, 120);
  EXPECT_EQ(shop.Text(shop.base->healthText), "120/120");
  EXPECT_FLOAT_EQ(shop.character->characterHealthBar->fillAmount, 1);
  EXPECT_FLOAT_EQ(shop.player->transform().localScale().x, 1.25f);
  EXPECT_FLOAT_EQ(gm.playerSizeProgressionCurrentAmount, 0.3f);
  // 1.25 + 0.3 passes the maximum on x: all three axes take the maximum.
  shop.base->BuyHealth();
  const cb::Vec3 scale = shop.player->transform().localScale();
  EXPECT_EQ(scale.x, 1.5f);
  EXPECT_EQ(scale.y, 1.5f);
  EXPECT_EQ(scale.z, 1.5f);
}

TEST(ShopPanels, FireRateShowsOneAndAQuarterBarUntilTheFirstPurchaseThenTheShotsPerSecond) {
  Shop shop;
  ASSERT_TRUE(shop.ready());
  GameManagers& gm = *shop.hub;
  gm.playerShootDelay = gm.playerCurrentShootDelay = 0.5f;
  gm.playerMinimumShootDelay = 0.15f;
  gm.fireRateUpgradeCurrentAmount = 0.1f;
  gm.fireRateUpgradeCurrentCost = 25;
  gm.fireRateUpgradeCostIncreasePercentage = 35;
  gm.fireRateUpgradeIncreasePercentage = 0;
  shop.currency->coins = 1000;
  shop.base->UpdateTexts();
  EXPECT_EQ(shop.Text(shop.base->fireRateText), "1");
  EXPECT_FLOAT_EQ(shop.base->fireRateFillBar->fillAmount, 0.25f);

  shop.character->restartTrigger = false;
  shop.base->BuyFireRate();
  EXPECT_FLOAT_EQ(gm.playerCurrentShootDelay, 0.4f);
  EXPECT_EQ(shop.currency->coins, 975);
  EXPECT_EQ(gm.fireRateUpgradeCurrentCost, 33);  // 25 + trunc(8.75)
  EXPECT_TRUE(shop.character->restartTrigger);
  EXPECT_EQ(shop.Text(shop.base->fireRateText), "2");  // 1 / 0.4 = 2.5, half to even
  EXPECT_FLOAT_EQ(shop.base->fireRateFillBar->fillAmount, 0.15f / 0.4f);
}

TEST(ShopPanels, FireRatePastTheLimitMountsAFreeGunThenUpgradesTheGunsInMountOrder) {
  Shop shop;
  ASSERT_TRUE(shop.ready());
  GameManagers& gm = *shop.hub;
  ASSERT_EQ(shop.player->shoulderGunSpawnPoints.size(), 2u);
  gm.playerShootDelay = 0.5f;
  gm.playerMinimumShootDelay = 0.2f;
  gm.playerCurrentShootDelay = 0.25f;  // one more 0.1 step would pass the minimum
  gm.fireRateUpgradeCurrentAmount = 0.1f;
  gm.fireRateUpgradeCurrentCost = 40;
  gm.fireRateUpgradeCostIncreasePercentage = 50;
  gm.fireRateUpgradeIncreasePercentage = 100;  // the step doubles, not cut
  shop.currency->coins = 1000;

  // The capped branch: the delay goes to the minimum, the first gun comes free, and the
  // player's loop restarts with the new delay at once.
  shop.character->restartTrigger = false;
  shop.base->BuyFireRate();
  EXPECT_EQ(gm.playerCurrentShootDelay, 0.2f);
  EXPECT_EQ(shop.currency->coins, 1000);
  EXPECT_EQ(gm.fireRateUpgradeCurrentCost, 40);
  EXPECT_TRUE(shop.character->restartTrigger);
  ShoulderGun* left = shop.Gun(0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(shop.Gun(1), nullptr);
  EXPECT_EQ(left->sceneObject().parent(), &shop.player->shoulderGunSpawnPoints[0]->sceneObject());
  EXPECT_EQ(left->playerCharacter.get(), shop.character);
  shop.Frames(1);  // the gun starts: its delay is the player's starting delay
  EXPECT_EQ(left->currentShootDelay, 0.5f);
  shop.base->UpdateTexts();
  // 1 / 0.2 = 5 for the player, 1 / 0.5 = 2 for the gun.
  EXPECT_EQ(shop.Text(shop.base->fireRateText), "7");

  // Paid upgrades lower the first gun: 0.5 - 0.1 = 0.4, then 0.4 - 0.2 = 0.2 = the minimum,
  // which mounts the second gun.
  shop.base->BuyFireRate();
  EXPECT_EQ(shop.currency->coins, 960);
  EXPECT_FLOAT_EQ(left->currentShootDelay, 0.4f);
  EXPECT_FLOAT_EQ(gm.fireRateUpgradeCurrentAmount, 0.2f);
  EXPECT_EQ(gm.fireRateUpgradeCurrentCost, 60);
  EXPECT_TRUE(left->restartTrigger);
  EXPECT_EQ(shop.Gun(1), nullptr);
  shop.base->BuyFireRate();
  EXPECT_EQ(shop.currency->coins, 900);
  EXPECT_EQ(left->currentShootDelay, 0.2f);
  ShoulderGun* right = shop.Gun(1);
  ASSERT_NE(right, nullptr);
  shop.Frames(1);

  // The last gun at the minimum: nothing more to buy; the badge and its price go.
  right->currentShootDelay = 0.2f;
  shop.base->UpdateTexts();
  EXPECT_FALSE(shop.Clickable(shop.base->fireRatePlusButton));
  EXPECT_FALSE(shop.ShowsPlus(shop.base->fireRatePlus));
  EXPECT_EQ(shop.Text(shop.base->fireRateCostText), "");
  EXPECT_FALSE(shop.base->fireRateCostText->sceneObject().parent()->GetComponent<cb::UIImage>()->enabled());
  const float cost = gm.fireRateUpgradeCurrentCost;
  shop.base->BuyFireRate();  // as a scene binding would, past the button
  EXPECT_EQ(shop.currency->coins, 900);
  EXPECT_EQ(gm.fireRateUpgradeCurrentCost, cost);

  // A reset takes every gun off.
  gm.UpdateShopAndPlayerValues(true, false, false);
  EXPECT_EQ(shop.Gun(0), nullptr);
  EXPECT_EQ(shop.Gun(1), nullptr);
  shop.Frames(1);
  EXPECT_TRUE(left == nullptr || !shop.player->shoulderGunSpawnPoints[0]->sceneObject().child(0));
}

// Through the pointer, as a player does: coins in, the panel opened at the counter, the damage
// "+" tapped; coins, damage, HUD and panel change, and the next shot is a fire bullet that
// takes the new damage off an enemy.
TEST(ShopPanels, TappingTheDamagePlusAtTheCounterBuysDamageThatTheNextBulletCarries) {
  Shop shop;
  ASSERT_TRUE(shop.ready());
  GameManagers& gm = *shop.hub;
  cb::Scene& scene = *shop.s.scene;
  shop.currency->AddCoins(static_cast<int32_t>(gm.damageUpgradeCurrentCost) + 5);
  // One step short of fire bullets.
  gm.playerCurrentDamage = gm.minimumFireBulletShootingDamage - 1;
  const float newDamage = gm.playerCurrentDamage + static_cast<int>(gm.damageUpgradeCurrentAmount);
  ASSERT_GE(newDamage, gm.minimumFireBulletShootingDamage);

  cb::SceneObject* counter = scene.FindWithTag("BaseShop");
  ASSERT_NE(counter, nullptr);
  const cb::Vec3 home = shop.player->transform().position();
  const cb::Vec3 at = counter->transform().position();
  shop.player->transform().SetPosition({at.x, home.y, at.z});
  shop.Frames(30);
  ASSERT_TRUE(shop.hub->uiManager->shop->uiGroup->blocksRaycasts) << "the panel is open";
  EXPECT_TRUE(shop.Clickable(shop.base->damagePlusButton));

  const int32_t before = shop.currency->coins;
  const float price = gm.damageUpgradeCurrentCost;
  const cb::Vec3 button = shop.base->damagePlusButton->GetComponent<cb::UIRect>()->position();
  scene.Service<cb::Input>().Push(cb::InputEvent::Press({button.x, button.y}));
  shop.Frames(1);
  scene.Service<cb::Input>().Push(cb::InputEvent::Release({button.x, button.y}));
  shop.Frames(1);
  EXPECT_EQ(shop.currency->coins, before - static_cast<int32_t>(price));
  EXPECT_EQ(gm.playerCurrentDamage, newDamage);
  EXPECT_EQ(shop.Text(shop.base->damageText), std::to_string(static_cast<int>(newDamage)));
  EXPECT_EQ(shop.Text(shop.hub->uiManager->coinsTexts.at(0)), std::to_string(shop.currency->coins));
  EXPECT_GT(gm.damageUpgradeCurrentCost, price);

  // Out into the field: the next enemy hit loses the new damage (or a critical multiple).
  Character* enemy = nullptr;
  for (const auto& e : gm.enemies)
    if (Character* c = e ? e->GetComponent<Character>() : nullptr; c && c->active && !enemy) enemy = c;
  ASSERT_NE(enemy, nullptr);
  const cb::Vec3 target = enemy->transform().position();
  shop.player->transform().SetPosition({target.x, home.y, target.z + 6});
  const float full = enemy->health;
  bool hit = false, fireBullets = false, plainBullets = false;
  for (int i = 0; i < 240 && !hit; ++i) {
    shop.character->health = gm.playerCurrentHealth;  // the test is about the player's shots
    shop.Frames(1);
    fireBullets = fireBullets || scene.Find("FireBullet");
    plainBullets = plainBullets || scene.Find("PlayerBullet");
    hit = enemy->health < full;
  }
  ASSERT_TRUE(hit);
  EXPECT_TRUE(fireBullets);
  EXPECT_FALSE(plainBullets);
  EXPECT_GE(full - enemy->health, newDamage);
}

}  // namespace
}  // namespace cagebreak
