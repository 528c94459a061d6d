/*
 * Shows the gang's size and next price, and sells one step of growth at a time. BuyGangMembers
 * checks the balance, hands the coins and the gang figures of GameManagers to BuyWholeStep, logs
 * the result and then refreshes the displays. UIManager calls UpdateTexts too, on switching to the
 * gang shop and on every stat refresh.
 */
#include "game/ui/gang_shop_panel_controller.h"

#include "engine/math/number_text.h"
#include "game/authoring_warning.h"
#include "game/combat/currency_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/game_managers.h"
#include "game/flow/growth_step.h"
#include "game/ui/shop_plus_button.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

void GangShopPanelController::Describe(cb::TypeBuilder<GangShopPanelController>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, gangAmountText);
  CB_FIELD(t, gangCostText);
  CB_FIELD(t, gangPlus);
  CB_FIELD(t, gangPlusButton);
  t.Operation("UpdateTexts", &GangShopPanelController::UpdateTexts);
  t.Operation("BuyGangMembers", &GangShopPanelController::BuyGangMembers);
}

void GangShopPanelController::UpdateTexts() {
  const GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  if (cb::UIText* t = NeedReference(*this, gangAmountText, "gangAmountText"))
    t->SetText(gangAmountShown_.Of(gm->currentGangMemberAmount));
  if (cb::UIText* t = NeedReference(*this, gangCostText, "gangCostText"))
    t->SetText(gangCostShown_.Of(gm->gangUpgradeCurrentCost));
  // A missing currency manager counts as a balance of 0 here, so the button still gets a state.
  const CurrencyManager* currency = gm->currencyManager.get();
  SetPlusButtonState(*this, *gm, Affordable(gm->gangUpgradeCurrentCost, currency ? currency->coins : 0),
                     gangPlus, "gangPlus", gangPlusButton, "gangPlusButton");
}

void GangShopPanelController::BuyGangMembers() {
  GameManagers* gm = NeedReference(*this, gameManagers, "gameManagers");
  if (!gm) return;
  CurrencyManager* currency = NeedReference(*gm, gm->currencyManager, "currencyManager");
  // The price is compared with the balance again at the press, whatever state the button was last
  // drawn in.
  if (!currency || !Affordable(gm->gangUpgradeCurrentCost, currency->coins)) return;
  const int32_t charged =
      BuyWholeStep(currency->coins, {gm->currentGangMemberAmount, gm->gangUpgradeCurrentAmount,
                                     gm->gangUpgradeCurrentCost, gm->gangUpgradeIncreasePercentage,
                                     gm->gangUpgradeCostIncreasePercentage});
  LogPurchase(scene(), "gang", charged, currency->coins, gm->currentGangMemberAmount);
  if (UIManager* ui = NeedReference(*gm, gm->uiManager, "uiManager")) ui->UpdateStatTexts();
  // UpdateStatTexts reaches this panel only if UIManager is set and holds it; this direct call
  // covers the other cases.
  UpdateTexts();
}

}  // namespace cagebreak
