/*
 * Both operations go through the gameManagers reference: one asks the hub to start a level, the
 * other reads the current level's index and writes it as text. A reference the scene left unset
 * gives a warning and changes nothing.
 */
#include "game/ui/win_screen_controller.h"

#include "engine/math/number_text.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_manager.h"

namespace cagebreak {

void WinScreenController::Describe(cb::TypeBuilder<WinScreenController>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, levelText);
  t.Operation("PushNextButton", &WinScreenController::PushNextButton);
  t.Operation("DrawWinScreen", &WinScreenController::DrawWinScreen);
}

void WinScreenController::PushNextButton() {
  GameManagers* gm = gameManagers.get();
  if (!gm) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  if (!gm->gameInProgress) gm->StartLevel(true, true);
}

void WinScreenController::DrawWinScreen() {
  GameManagers* gm = gameManagers.get();
  if (!gm) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  const LevelManager* levels = gm->levelManager.get();
  if (!levels) {
    // The unset field is the hub's, so the warning names the hub.
    WarnMissingReference(*gm, "levelManager");
    return;
  }
  if (cb::UIText* text = levelText.get()) {
    // currentLevel counts from 0: index 0 shows as 1.
    text->SetText(cb::FormatInt(levels->currentLevel + 1));
  } else {
    WarnMissingReference(*this, "levelText");
  }
}

}  // namespace cagebreak
