#pragma once
// A virtual camera: a camera placement that follows a target. The camera rig (CameraBrain)
// moves the live virtual camera of highest priority each frame and puts the main camera on it.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace cb {

class VirtualCamera : public Component {
  CB_COMPONENT(VirtualCamera, Component)

 public:
  Ref<SceneObject> follow;  // whose position the camera keeps `followOffset` from
  Ref<SceneObject> lookAt;  // turned to face it when set; else this object's rotation stays
  Vec3 followOffset{0, 10, -6};  // world units, in world axes
  // Seconds to close most of the gap, per world axis; 0 sticks to the target.
  Vec3 damping{0.3f, 0.3f, 0.3f};
  int32_t priority = 10;  // the highest live one drives the main camera; ties: the first made

  // Moves this object's transform one step of `dt` seconds towards the followed position.
  // The first step after `Snap` (and the very first) lands on it at once.
  void Step(float dt);
  void Snap() { snapNext_ = true; }

  // A virtual camera drives nothing without the rig: placing one brings the rig with it.
  void Created() override;

 private:
  bool snapNext_ = true;
  float velocity_[3] = {0, 0, 0};
};

}  // namespace cb
