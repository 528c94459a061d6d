/*
 * Passes level-flow requests on to the UI manager and the hub, so callers need neither the full
 * screen list nor the follow-point call's arguments. A missing UI manager gives a warning and no
 * switch.
 */
#include "game/flow/flow_seams.h"

#include "engine/core/scene_object.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

void SwitchScreen(GameManagers& gameManagers, FlowScreen screen) {
  UIManager* ui = gameManagers.uiManager.get();
  if (!ui) {
    WarnMissingReference(gameManagers, "uiManager");
    return;
  }
  switch (screen) {
    case FlowScreen::WinScreen: ui->SwitchScreen(Screen::WinScreen, false); break;
    case FlowScreen::LoseScreen: ui->SwitchScreen(Screen::LoseScreen, false); break;
    case FlowScreen::Hud: ui->SwitchScreen(Screen::Hud, false); break;
  }
}

void ReleaseFollowPoint(GameManagers& gameManagers, cb::SceneObject* point) {
  // A null or destroyed point is ignored, so nothing is released for it.
  if (point && !point->destroyed()) gameManagers.FollowPointNotTaken(cb::Ref<cb::SceneObject>(point), nullptr);
}

}  // namespace cagebreak
