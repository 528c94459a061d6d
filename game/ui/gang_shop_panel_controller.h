#pragma once
// The gang shop panel: the gang's size, the price of the next members and a "+" button bound
// to BuyGangMembers. Gang members earn coins over time (the hub's gang income).
#include "engine/core/component.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ui/float_text.h"

namespace cagebreak {

class GameManagers;

class GangShopPanelController : public cb::Component {
  CB_COMPONENT(GangShopPanelController, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;
  cb::Ref<cb::UIText> gangAmountText;
  cb::Ref<cb::UIText> gangCostText;
  cb::Ref<cb::UIImage> gangPlus;
  cb::Ref<cb::UIButton> gangPlusButton;

  void UpdateTexts();
  void BuyGangMembers();

 private:
  // Each formatted again only once its number changes.
  FloatText gangAmountShown_, gangCostShown_;
};

}  // namespace cagebreak
