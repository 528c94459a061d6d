#include "game/flow/flow_seams.h"

#include "engine/core/scene_object.h"
#include "game/flow/game_events.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

namespace {
std::string_view ScreenName(FlowScreen screen) {
  switch (screen) {
    case FlowScreen::WinScreen: return "WinScreen";
    case FlowScreen::LoseScreen: return "LoseScreen";
    case FlowScreen::Hud: return "Hud";
  }
  return "";
}
}  // namespace

void SwitchScreen(GameManagers& gameManagers, FlowScreen screen) {
  // Filled by the UI part: gameManagers.uiManager's UIManager.SwitchScreen(screen, false).
  // The event moves into SwitchScreen with it, so every switch is logged once.
  LogScreenSwitched(gameManagers.scene(), ScreenName(screen));
}

void ReleaseFollowPoint(GameManagers& gameManagers, cb::SceneObject* point) {
  if (point && !point->destroyed()) gameManagers.FollowPointNotTaken(cb::Ref<cb::SceneObject>(point), nullptr);
}

}  // namespace cagebreak
