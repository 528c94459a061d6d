/*
 * A press goes straight to GameManagers::StartLevel with won false, without the start screen's
 * delay; an unset reference only warns and leaves the screen as it is.
 */
#include "game/ui/lose_screen_controller.h"

#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void LoseScreenController::Describe(cb::TypeBuilder<LoseScreenController>& t) {
  CB_FIELD(t, gameManagers);
  t.Operation("PushRestartButton", &LoseScreenController::PushRestartButton);
}

void LoseScreenController::PushRestartButton() {
  GameManagers* gm = gameManagers.get();
  if (!gm) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  if (!gm->gameInProgress) gm->StartLevel(false, true);
}

}  // namespace cagebreak
