#pragma once
// Copies the world position of the tracker point every frame. It sits under the player's
// turning body, so its local position is the tracker point seen from the body.
#include "engine/core/component.h"

namespace cagebreak {

class TrackFallower : public cb::Component {
  CB_COMPONENT(TrackFallower, cb::Component)
 public:
  cb::Ref<cb::SceneObject> tracker;

  void Update() override;
};

}  // namespace cagebreak
