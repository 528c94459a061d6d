#pragma once
// The base shop panel: damage, health and fire rate, each line with its value, price, fill bar
// and a "+" button bound to its purchase. Every value lives on the hub; the panel holds none.
//
// A purchase charges the current price, applies the current step, then grows step and price.
// Charges and the steps added to damage and health are cut to whole numbers; so is the growth
// of every price and of the damage and health steps; the fire-rate and size steps keep their
// fractions. Once the player's own delay is at its limit, fire-rate purchases go to the
// shoulder guns.
#include "engine/core/component.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ui/float_text.h"

namespace cagebreak {

class GameManagers;

class BaseShopPanelController : public cb::Component {
  CB_COMPONENT(BaseShopPanelController, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;
  cb::Ref<cb::UIText> damageText;
  cb::Ref<cb::UIText> damageCostText;
  cb::Ref<cb::UIImage> damageFillBar;
  cb::Ref<cb::UIImage> damagePlus;
  cb::Ref<cb::UIButton> damagePlusButton;
  cb::Ref<cb::UIText> healthText;  // "health/maximum"
  cb::Ref<cb::UIText> healthCostText;
  cb::Ref<cb::UIImage> healthFillBar;
  cb::Ref<cb::UIImage> healthPlus;
  cb::Ref<cb::UIButton> healthPlusButton;
  cb::Ref<cb::UIText> fireRateText;  // shots per second, the shoulder guns' included
  // Its parent object carries the cost badge image, hidden once fire rate is at its maximum.
  cb::Ref<cb::UIText> fireRateCostText;
  cb::Ref<cb::UIImage> fireRateFillBar;
  cb::Ref<cb::UIImage> fireRatePlus;
  cb::Ref<cb::UIButton> fireRatePlusButton;

  void UpdateTexts();
  void BuyDamage();
  void BuyHealth();
  void BuyFireRate();

  // Shots per second the fire-rate line shows: the player's own rate plus each mounted gun's,
  // each rounded half to even; "1" before the first fire-rate purchase.
  static int32_t FireRateShown(const GameManagers& gm);
  // The last mount point holds a gun at the minimum delay: nothing more to buy.
  static bool FireRateAtMaximum(const GameManagers& gm);

 private:
  void AfterPurchase(GameManagers& gm);

  // The texts of the numbers shown, each formatted again only once its number changes.
  FloatText damageShown_, damageCostShown_, healthShown_, maximumHealthShown_, healthCostShown_,
      fireRateCostShown_;
};

// The hub's base shop panel refreshes its lines; nothing while the UI manager or its panel is
// unset. For the callers outside the UI (health changes, the firing loops).
void UpdateBaseShopPanelTexts(const GameManagers& gm);

}  // namespace cagebreak
