#pragma once
// The look of a door that a collider closes: `shutLook` shows while `barrier` is solid and
// hides once it is a trigger volume. A section's exit door stands open or shut by its barrier
// alone (LevelController::ToggleFinishLine), and a boss level's exit must read as shut until
// the boss dies, so the look follows the barrier rather than the code that flips it.
#include "engine/core/component.h"

namespace cb {
class Collider;
}

namespace cagebreak {

class DoorLook : public cb::Component {
  CB_COMPONENT(DoorLook, cb::Component)
 public:
  cb::Ref<cb::Collider> barrier;
  cb::Ref<cb::SceneObject> shutLook;

  // After every update, so a door opened this frame is drawn open.
  void LateUpdate() override;
  void Start() override { LateUpdate(); }
};

}  // namespace cagebreak
