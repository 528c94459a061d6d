/*
 * Each late update first records the player's first movement, then works out the hint's alpha from
 * the settings as they now stand.
 */
#include "game/ui/move_hint.h"

#include "engine/app/settings_service.h"
#include "engine/core/scene.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"

namespace cagebreak {

void MoveHint::Describe(cb::TypeBuilder<MoveHint>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, hud);
  CB_FIELD(t, moveHint);
}

void MoveHint::LateUpdate() {
  if (!moveHint) return;
  if (!gameManagers) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  cb::SettingsService& settings = scene().Service<cb::SettingsService>();
  const PlayerController* player = gameManagers->player.get();
  // Testing moveHintDone first means the settings are written once, not on every moving frame.
  if (!settings.current().moveHintDone && gameManagers->gameInProgress && player && player->moving) {
    cb::Settings s = settings.current();
    s.moveHintDone = true;
    settings.Change(s);
  }
  const bool show = !settings.current().moveHintDone && gameManagers->gameInProgress;
  // Copying the HUD's alpha makes the hint fade along with it; without a HUD it stays hidden.
  moveHint->alpha = show && hud ? hud->alpha : 0.0f;
}

}  // namespace cagebreak
