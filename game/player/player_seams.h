#pragma once
// Where the player controller calls into the UI manager's screens and shop panels.
#include "engine/ui/ui_group.h"

namespace cagebreak {

class GameManagers;

// The screens a shop contact switches between.
enum class ShopScreen { Hud, Shop, GangShop };
// UIManager.SwitchScreen(screen, shopToggle).
void SwitchScreen(GameManagers& gameManagers, ShopScreen screen, bool shopToggle);
// The UI group of uiManager.shop / uiManager.gangShop; nullptr while there is none.
cb::UIGroup* BaseShopPanel(GameManagers& gameManagers);
cb::UIGroup* GangShopPanel(GameManagers& gameManagers);

}  // namespace cagebreak
