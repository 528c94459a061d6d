/*
 * Each late update copies the showFrameRate setting into the group's alpha, so a change shows at
 * once and no change event is needed.
 */
#include "game/ui/frame_rate_setting.h"

#include "engine/app/settings_service.h"
#include "engine/core/scene.h"

namespace cagebreak {

void FrameRateSetting::Describe(cb::TypeBuilder<FrameRateSetting>& t) {
  CB_FIELD(t, frameRateGroup);
}

void FrameRateSetting::LateUpdate() {
  if (frameRateGroup) frameRateGroup->alpha = scene().Service<cb::SettingsService>().current().showFrameRate ? 1.0f : 0.0f;
}

}  // namespace cagebreak
