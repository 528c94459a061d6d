/*
 * Draws the three upgrade lines of the base shop and carries out their purchases, with the hub as
 * the one place where values, steps and prices are kept. A purchase checks the coins, changes the
 * hub, logs the result and ends in AfterPurchase, which redraws the stat texts and then this panel
 * from the new values. Damage and health share BuyWholeStep, while fire rate has its own path
 * because it moves from the player's delay to the shoulder guns. UpdateTexts changes no hub value,
 * so it can be called again at will.
 */
#include "game/ui/base_shop_panel_controller.h"

#include "engine/math/number_text.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/currency_manager.h"
#include "game/combat/shoulder_gun.h"
#include "game/combat/shoulder_gun_spawn_point.h"
#include "game/flow/game_events.h"
#include "game/flow/game_managers.h"
#include "game/flow/growth_step.h"
#include "game/player/player_controller.h"
#include "game/ui/shop_plus_button.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

void BaseShopPanelController::Describe(cb::TypeBuilder<BaseShopPanelController>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, damageText);
  CB_FIELD(t, damageCostText);
  CB_FIELD(t, damageFillBar);
  CB_FIELD(t, damagePlus);
  CB_FIELD(t, damagePlusButton);
  CB_FIELD(t, healthText);
  CB_FIELD(t, healthCostText);
  CB_FIELD(t, healthFillBar);
  CB_FIELD(t, healthPlus);
  CB_FIELD(t, healthPlusButton);
  CB_FIELD(t, fireRateText);
  CB_FIELD(t, fireRateCostText);
  CB_FIELD(t, fireRateFillBar);
  CB_FIELD(t, fireRatePlus);
  CB_FIELD(t, fireRatePlusButton);
  // The strings are the names under which a scene binds these calls, so renaming one here breaks
  // the bindings that use it.
  t.Operation("UpdateTexts", &BaseShopPanelController::UpdateTexts);
  t.Operation("BuyDamage", &BaseShopPanelController::BuyDamage);
  t.Operation("BuyHealth", &BaseShopPanelController::BuyHealth);
  t.Operation("BuyFireRate", &BaseShopPanelController::BuyFireRate);
}

namespace {

// A hub without a currency manager counts as having no coins, so the panel can still be drawn.
int32_t CoinsOf(const GameManagers& gm) {
  const CurrencyManager* currency = gm.currencyManager.get();
  return currency ? currency->coins : 0;
}

// An unset text is skipped on its own, and the other lines are still written.
void SetText(const cb::Component& owner, const cb::Ref<cb::UIText>& text, const char* field,
             const std::string& value) {
  if (cb::UIText* t = NeedReference(owner, text, field)) t->SetText(value);
}

void SetFill(const cb::Component& owner, const cb::Ref<cb::UIImage>& image, const char* field,
             float fill) {
  if (cb::UIImage* i = NeedReference(owner, image, field)) i->SetFillAmount(fill);
}

}  // namespace

int32_t BaseShopPanelController::FireRateShown(const GameManagers& gm) {
  const UIManager::FireRateDisplay own = UIManager::FireRateOf(gm);
  // Before the first fire-rate purchase the line shows "1", the guns' share included.
  if (gm.playerCurrentShootDelay == gm.playerShootDelay) return own.shotsPerSecond;
  // Each gun is rounded before it is added, so two guns with a delay of 0.4 (2.5 shots each) add 2
  // + 2 = 4 and not 5. A delay of zero is left out, as it would divide by zero.
  int32_t shots = own.shotsPerSecond;
  if (const PlayerController* p = gm.player.get())
    for (const cb::Ref<ShoulderGunSpawnPoint>& mount : p->shoulderGunSpawnPoints)
      if (const ShoulderGun* gun = mount ? mount->childShoulderGun.get() : nullptr)
        if (gun->currentShootDelay > 0) shots += cb::RoundToIntHalfEven(1.0f / gun->currentShootDelay);
  return shots;
}

// Looks at the last mount alone, and not at the player's own delay. The comparison is exact, so
// the gun's delay must have been set to the minimum itself; a value merely close to it does not
// count. No player, no mounts or no gun on the last mount all give false.
bool BaseShopPanelController::FireRateAtMaximum(const GameManagers& gm) {
  const PlayerController* p = gm.player.get();
  if (!p || p->shoulderGunSpawnPoints.empty()) return false;
  const ShoulderGunSpawnPoint* last = p->shoulderGunSpawnPoints.back().get();
  const ShoulderGun* gun = last ? last->childShoulderGun.get() : nullptr;
  return gun && gun->currentShootDelay == gm.playerMinimumShootDelay;
}

void BaseShopPanelController::UpdateTexts() {
  const GameManagers* gmp = NeedReference(*this, gameManagers, "gameManagers");
  if (!gmp) return;
  const GameManagers& gm = *gmp;
  const int32_t coins = CoinsOf(gm);

  SetText(*this, damageText, "damageText", damageShown_.Of(gm.playerCurrentDamage));
  SetText(*this, damageCostText, "damageCostText", damageCostShown_.Of(gm.damageUpgradeCurrentCost));
  // The bar takes 100 damage as full, so 35 damage fills 0.35 of it.
  SetFill(*this, damageFillBar, "damageFillBar", gm.playerCurrentDamage / 100);
  SetPlusButtonState(*this, gm, Affordable(gm.damageUpgradeCurrentCost, coins), damagePlus, "damagePlus",
                     damagePlusButton, "damagePlusButton");

  if (const Character* player = gm.PlayerCharacter()) {
    // Current and maximum health have a FloatText each, since one shared by both would format anew
    // whenever the two differ. With 80 of 120 the text is "80/120" and the bar below is filled to
    // about 0.67.
    SetText(*this, healthText, "healthText",
            healthShown_.Of(player->health) + "/" + maximumHealthShown_.Of(gm.playerCurrentHealth));
    SetFill(*this, healthFillBar, "healthFillBar", player->health / gm.playerCurrentHealth);
  }
  SetText(*this, healthCostText, "healthCostText", healthCostShown_.Of(gm.healthUpgradeCurrentCost));
  SetPlusButtonState(*this, gm, Affordable(gm.healthUpgradeCurrentCost, coins), healthPlus, "healthPlus",
                     healthPlusButton, "healthPlusButton");

  const std::string& cost = fireRateCostShown_.Of(gm.fireRateUpgradeCurrentCost);
  SetText(*this, fireRateText, "fireRateText", cb::FormatInt(FireRateShown(gm)));
  SetText(*this, fireRateCostText, "fireRateCostText", cost);
  SetFill(*this, fireRateFillBar, "fireRateFillBar", UIManager::FireRateOf(gm).fill);

  const bool atMaximum = FireRateAtMaximum(gm);
  // The maximum overrules the coins: however many there are, the button is not offered as buyable
  // then.
  const bool buyable = Affordable(gm.fireRateUpgradeCurrentCost, coins) && !atMaximum;
  SetPlusButtonState(*this, gm, buyable, fireRatePlus, "fireRatePlus", fireRatePlusButton,
                     "fireRatePlusButton");
  cb::UIText* costText = fireRateCostText.get();
  // The badge has no field of its own and is looked up as the image on the cost text's parent, so
  // moving the text in the scene hierarchy loses it.
  cb::SceneObject* badgeObject = costText ? costText->sceneObject().parent() : nullptr;
  cb::UIImage* badge = badgeObject ? badgeObject->GetComponent<cb::UIImage>() : nullptr;
  // Merely unaffordable, the badge keeps its last state and the text the price.
  if (buyable) {
    if (badge) badge->SetEnabled(true);
  } else if (atMaximum) {
    if (badge) badge->SetEnabled(false);
    // Has to come after the price was written above, or the price would show again at the maximum.
    if (costText) costText->SetText("");
  }
}

// Call it last in a purchase, since both refreshes read the hub's values as they are at that
// moment.
void BaseShopPanelController::AfterPurchase(GameManagers& gm) {
  if (UIManager* ui = NeedReference(gm, gm.uiManager, "uiManager")) ui->UpdateStatTexts();
  UpdateTexts();
}

void BaseShopPanelController::BuyDamage() {
  GameManagers* gmp = NeedReference(*this, gameManagers, "gameManagers");
  if (!gmp) return;
  GameManagers& gm = *gmp;
  CurrencyManager* currency = NeedReference(gm, gm.currencyManager, "currencyManager");
  if (!currency || !Affordable(gm.damageUpgradeCurrentCost, currency->coins)) return;
  // Takes the coins together with the value, step, price and two growth percentages of the damage
  // line. The amount it returns is what the log reports as charged.
  const int32_t charged = BuyWholeStep(currency->coins, {gm.playerCurrentDamage, gm.damageUpgradeCurrentAmount,
                                                         gm.damageUpgradeCurrentCost, gm.damageUpgradeIncreasePercentage,
                                                         gm.damageUpgradeCostIncreasePercentage});
  LogPurchase(scene(), "damage", charged, currency->coins, gm.playerCurrentDamage);
  AfterPurchase(gm);
}

void BaseShopPanelController::BuyHealth() {
  GameManagers* gmp = NeedReference(*this, gameManagers, "gameManagers");
  if (!gmp) return;
  GameManagers& gm = *gmp;
  CurrencyManager* currency = NeedReference(gm, gm.currencyManager, "currencyManager");
  if (!currency || !Affordable(gm.healthUpgradeCurrentCost, currency->coins)) return;
  const int32_t charged = BuyWholeStep(currency->coins, {gm.playerCurrentHealth, gm.healthUpgradeCurrentAmount,
                                                         gm.healthUpgradeCurrentCost, gm.healthUpgradeIncreasePercentage,
                                                         gm.healthUpgradeCostIncreasePercentage});
  Character* player = gm.PlayerCharacter();
  if (player) player->health = gm.playerCurrentHealth;  // the purchase heals fully

  // The player grows with every health purchase, up to the maximum size (judged on x).
  const float s = gm.playerSizeProgressionCurrentAmount;
  if (PlayerController* p = gm.player.get()) {
    cb::Vec3 scale = p->transform().localScale() + cb::Vec3{s, s, s};
    // With a maximum of 1.5, a scale of 1.4 and a step of 0.2, x would reach 1.6, so all three
    // axes are set to 1.5.
    if (scale.x > gm.playerMaximumSize) scale = {gm.playerMaximumSize, gm.playerMaximumSize, gm.playerMaximumSize};
    p->transform().SetLocalScale(scale);
  }
  // Grows from s, the step just applied, and does so even when the size was capped.
  gm.playerSizeProgressionCurrentAmount =
      GrowthStepUntruncated(s, gm.playerSizeProgressionAmountIncreasePercentage);
  if (player)
    if (cb::UIImage* bar = NeedReference(*player, player->characterHealthBar, "characterHealthBar"))
      bar->SetFillAmount(player->health / gm.playerCurrentHealth);
  LogPurchase(scene(), "health", charged, currency->coins, gm.playerCurrentHealth);
  AfterPurchase(gm);
}

void BaseShopPanelController::BuyFireRate() {
  GameManagers* gmp = NeedReference(*this, gameManagers, "gameManagers");
  if (!gmp) return;
  GameManagers& gm = *gmp;
  // Kept for the log: the guns charge for themselves, so the price paid is only known as the
  // difference in coins.
  const int32_t before = CoinsOf(gm);
  if (!Affordable(gm.fireRateUpgradeCurrentCost, before)) return;
  Character* player = gm.PlayerCharacter();
  // With a minimum of 0.2 and a step of 0.1, a delay of 0.5 drops to 0.4 in the other branch. A
  // delay of 0.25 would drop to 0.15, so it is set to 0.2 here and the guns are upgraded in the
  // same purchase.
  if (gm.playerCurrentShootDelay - gm.fireRateUpgradeCurrentAmount <= gm.playerMinimumShootDelay) {
    // The last step of the player's own delay is free; later purchases go to the guns, which
    // charge and grow the shared step and price themselves.
    bool changed = gm.playerCurrentShootDelay != gm.playerMinimumShootDelay;
    gm.playerCurrentShootDelay = gm.playerMinimumShootDelay;
    // The call stands first because || would skip it whenever changed is already true.
    changed = gm.UpgradeShoulderGuns() || changed;
    if (!changed) return;  // every gun at the minimum: nothing bought, nothing charged
  } else {
    // The charge drops the fraction, so a price of 12.9 takes 12 coins. It is taken before the
    // price grows below.
    if (CurrencyManager* currency = NeedReference(gm, gm.currencyManager, "currencyManager"))
      currency->coins -= cb::TruncToInt(gm.fireRateUpgradeCurrentCost);
    // The delay uses the present step before that step grows for the next purchase.
    gm.playerCurrentShootDelay -= gm.fireRateUpgradeCurrentAmount;
    gm.fireRateUpgradeCurrentAmount =
        GrowthStepUntruncated(gm.fireRateUpgradeCurrentAmount, gm.fireRateUpgradeIncreasePercentage);
    gm.fireRateUpgradeCurrentCost =
        GrowthStep(gm.fireRateUpgradeCurrentCost, gm.fireRateUpgradeCostIncreasePercentage);
  }
  // Both branches change the player's delay: its loop restarts with the new one at once, in
  // step with what the panel is about to show.
  if (player) player->restartTrigger = true;
  // Zero is logged as charged when only the free last step of the player's delay was taken.
  LogPurchase(scene(), "fireRate", before - CoinsOf(gm), CoinsOf(gm), static_cast<float>(FireRateShown(gm)),
              gm.MountedShoulderGunCount());
  AfterPurchase(gm);
}

// Looks the panel up afresh through the hub at each call, so callers need not hold a reference to
// it.
void UpdateBaseShopPanelTexts(const GameManagers& gm) {
  if (const UIManager* ui = gm.uiManager.get())
    if (BaseShopPanelController* panel = ui->baseShopPanelController.get()) panel->UpdateTexts();
}

}  // namespace cagebreak
