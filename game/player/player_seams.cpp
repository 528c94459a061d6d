/*
 * Translates ShopScreen values into the UI manager's own screens and finds the UI groups behind
 * the two shop panels. A switch without a UI manager warns and does nothing, while the lookups
 * quietly return null if the manager, the panel or its group is unset.
 */
#include "game/player/player_seams.h"

#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

namespace {
cb::UIGroup* GroupOf(const cb::Ref<UIFadeOut>& panel) {
  UIFadeOut* fader = panel.get();
  return fader ? fader->uiGroup.get() : nullptr;
}
}  // namespace

void SwitchScreen(GameManagers& gameManagers, ShopScreen screen, bool shopToggle) {
  UIManager* ui = gameManagers.uiManager.get();
  if (!ui) {
    WarnMissingReference(gameManagers, "uiManager");
    return;
  }
  // Matching by name instead of casting lets the two enums number their values differently; a new
  // ShopScreen value needs its own case here.
  switch (screen) {
    case ShopScreen::Hud: ui->SwitchScreen(Screen::Hud, shopToggle); break;
    case ShopScreen::Shop: ui->SwitchScreen(Screen::Shop, shopToggle); break;
    case ShopScreen::GangShop: ui->SwitchScreen(Screen::GangShop, shopToggle); break;
  }
}

cb::UIGroup* BaseShopPanel(GameManagers& gameManagers) {
  const UIManager* ui = gameManagers.uiManager.get();
  return ui ? GroupOf(ui->shop) : nullptr;
}

cb::UIGroup* GangShopPanel(GameManagers& gameManagers) {
  const UIManager* ui = gameManagers.uiManager.get();
  return ui ? GroupOf(ui->gangShop) : nullptr;
}

}  // namespace cagebreak
