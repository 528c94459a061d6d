#pragma once
// The frame-rate text is a developer's aid: it shows only while the player's "frame rate"
// setting is on. The counter keeps measuring either way; only its group's alpha changes.
#include "engine/core/component.h"
#include "engine/ui/ui_group.h"

namespace cagebreak {

class FrameRateSetting : public cb::Component {
  CB_COMPONENT(FrameRateSetting, cb::Component)
 public:
  cb::Ref<cb::UIGroup> frameRateGroup;

  void LateUpdate() override;
};

}  // namespace cagebreak
