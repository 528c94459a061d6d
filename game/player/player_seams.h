#pragma once
// Where the player controller calls into operations that later parts of the game complete:
// the level end and healing of the hub (the level start and end part), and the UI manager's
// screens and shop panels (the screens part). Each names what fills it.
#include "engine/ui/ui_group.h"

namespace cagebreak {

class GameManagers;

// GameManagers.HealPlayer(): the player back to full health.
void HealPlayer(GameManagers& gameManagers);
// The hub starts WinRoutine(delay) on itself.
void StartWinRoutine(GameManagers& gameManagers, float delay);

// The screens a shop contact switches between.
enum class ShopScreen { Hud, Shop, GangShop };
// UIManager.SwitchScreen(screen, shopToggle).
void SwitchScreen(GameManagers& gameManagers, ShopScreen screen, bool shopToggle);
// The UI group of uiManager.shop / uiManager.gangShop; nullptr while there is none.
cb::UIGroup* BaseShopPanel(GameManagers& gameManagers);
cb::UIGroup* GangShopPanel(GameManagers& gameManagers);

}  // namespace cagebreak
