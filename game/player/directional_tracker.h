#pragma once
// Follows the player and moves a tracker point towards a spot two units ahead of it in its
// movement direction. The follower (TrackFallower) sits under the player's turning body and
// copies the tracker point, so its local position says where the player walks as seen from
// its body; that direction feeds the strafing blend of the animation.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace cagebreak {

class PlayerController;

class DirectionalTracker : public cb::Component {
  CB_COMPONENT(DirectionalTracker, cb::Component)
 public:
  cb::Ref<PlayerController> playerController;
  cb::Ref<cb::SceneObject> tracker;  // moved in its parent's local space
  // Multiplies the frame time into the smoothing time. The smoothing starts from rest every
  // frame, so it closes the same share of the gap each frame whatever the frame time
  // (3 / 6.8 of it with speed 1); 0 lands on the target every frame.
  float speed = 0;
  cb::Vec3 normilizedDirection;  // the follower's local direction; zero at its parent's origin
  cb::Ref<cb::SceneObject> trackFallower;

  void Update() override;

 private:
  void TrackDirectionMapping();

  cb::Vec3 targetPosition;
};

}  // namespace cagebreak
