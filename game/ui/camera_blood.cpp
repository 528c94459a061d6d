/*
 * Follows the references from hub to overlay fader to UI group and sets the group's alpha to zero.
 * An empty link ends the call with a warning.
 */
#include "game/ui/camera_blood.h"

#include "engine/ui/ui_group.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak {

void CameraBlood::Describe(cb::TypeBuilder<CameraBlood>& t) {
  CB_FIELD(t, gameManagers);
  t.Operation("TurnOffCameraBlood", &CameraBlood::TurnOffCameraBlood);
}

void CameraBlood::TurnOffCameraBlood() {
  GameManagers* hub = gameManagers.get();
  if (!hub) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  UIFadeOut* overlay = hub->cameraBlood.get();
  if (!overlay) {
    // Reported on the hub, because the empty field is the hub's and not this component's.
    WarnMissingReference(*hub, "cameraBlood");
    return;
  }
  cb::UIGroup* group = overlay->uiGroup.get();
  if (!group) {
    WarnMissingReference(*overlay, "uiGroup");
    return;
  }
  group->alpha = 0;
}

}  // namespace cagebreak
