#include "game/player/player_seams.h"

#include "game/flow/game_managers.h"

namespace cagebreak {

void HealPlayer(GameManagers& gameManagers) {
  // Filled by the level start and end part: gameManagers.HealPlayer().
  (void)gameManagers;
}

void StartWinRoutine(GameManagers& gameManagers, float delay) {
  // Filled by the level start and end part: gameManagers.StartRoutine(gameManagers.WinRoutine(delay)).
  (void)gameManagers, (void)delay;
}

void SwitchScreen(GameManagers& gameManagers, ShopScreen screen, bool shopToggle) {
  // Filled by the screens part: the UIManager on gameManagers.uiManager, SwitchScreen(screen, shopToggle).
  (void)gameManagers, (void)screen, (void)shopToggle;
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
