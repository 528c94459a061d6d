/*
 * Finds a shop panel's text refresh by its operation name at run time, so a panel without such a
 * component is simply left as it is.
 */
#include "game/ui/ui_seams.h"

#include "engine/core/component.h"
#include "game/flow/game_managers.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

void CallPanelUpdateTexts(cb::SceneObject& panel) {
  for (const auto& c : panel.components()) {
    if (c->destroyed()) continue;
    if (const cb::OperationInfo* op = c->type().FindOperation("UpdateTexts")) {
      // An UpdateTexts that takes an argument is passed over, and the search goes on to the next
      // component.
      if (op->arg != cb::ArgKind::None) continue;
      op->invoke(*c, cb::OpArg{});
      return;
    }
  }
}

void UpdateBaseShopPanelTexts(const GameManagers& gameManagers) {
  if (const UIManager* ui = gameManagers.uiManager.get())
    if (cb::SceneObject* panel = ui->baseShopPanelController.get()) CallPanelUpdateTexts(*panel);
}

}  // namespace cagebreak
