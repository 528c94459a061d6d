#include "game/player/player_seams.h"

#include "game/flow/game_events.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void SwitchScreen(GameManagers& gameManagers, ShopScreen screen, bool shopToggle) {
  // Filled by the screens part: the UIManager on gameManagers.uiManager, SwitchScreen(screen,
  // shopToggle). The event moves into SwitchScreen with it, so every switch is logged once.
  (void)shopToggle;
  const char* name = screen == ShopScreen::Shop ? "Shop" : screen == ShopScreen::GangShop ? "GangShop" : "Hud";
  LogScreenSwitched(gameManagers.scene(), name);
}

cb::UIGroup* BaseShopPanel(GameManagers& gameManagers) {
  // Filled by the screens part: the UI group of the UIManager's `shop` panel.
  (void)gameManagers;
  return nullptr;
}

cb::UIGroup* GangShopPanel(GameManagers& gameManagers) {
  // Filled by the screens part: the UI group of the UIManager's `gangShop` panel.
  (void)gameManagers;
  return nullptr;
}

}  // namespace cagebreak
