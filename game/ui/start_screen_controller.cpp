/*
 * Enters the first level in two stages: the press swaps the button for the loading note at once,
 * then a routine waits and calls GameManagers::StartLevel.
 */
#include "game/ui/start_screen_controller.h"

#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

void StartScreenController::Describe(cb::TypeBuilder<StartScreenController>& t) {
  CB_FIELD(t, gameManagers);
  t.Operation("PushStartGameButton", &StartScreenController::PushStartGameButton);
}

void StartScreenController::PushStartGameButton() {
  GameManagers* gm = gameManagers.get();
  if (!gm) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  if (gm->gameInProgress) return;
  // Missing UI objects are only warned about, each on its own; the level starts without them.
  if (UIManager* ui = gm->uiManager.get()) {
    if (cb::SceneObject* button = ui->startScreenButton.get()) {
      button->SetActive(false);
    } else {
      WarnMissingReference(*ui, "startScreenButton");
    }
    if (cb::SceneObject* loading = ui->startScreenLoadingText.get()) {
      loading->SetActive(true);
    } else {
      WarnMissingReference(*ui, "startScreenLoadingText");
    }
  } else {
    WarnMissingReference(*gm, "uiManager");
  }
  StartRoutine(StartLevel());
}

// The first entry into play after launch: won = true (nothing lost), no progress through the
// levels (the chapter is laid out instead).
cb::Routine StartScreenController::StartLevel() {
  co_await cb::WaitForSeconds(kStartDelay);
  // The reference is looked up again because GameManagers may have gone during the wait; then no
  // level starts.
  if (GameManagers* gm = gameManagers.get()) gm->StartLevel(true, false);
}

}  // namespace cagebreak
