/*
 * Moves a camera object after its follow target, smoothing each world axis separately, then turns
 * it towards its lookAt target. Either target may be unset, and that half of the step is then
 * skipped.
 */
#include "engine/render/virtual_camera.h"

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera_brain.h"
#include "engine/math/smooth_damp.h"

namespace cb {

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
  CB_FIELD(t, follow);
  CB_FIELD(t, lookAt);
  CB_FIELD(t, followOffset);
  CB_FIELD(t, damping);
  CB_FIELD(t, priority);
}

void VirtualCamera::Created() { scene().Service<CameraBrain>(); }

void VirtualCamera::Step(float dt) {
  Transform& self = transform();
  if (SceneObject* target = follow.get()) {
    Vec3 goal = target->transform().position() + followOffset;
    if (snapNext_) {
      self.SetPosition(goal);
      // Speed left from before the jump would otherwise push the camera past the goal on the next
      // smoothed step.
      velocity_[0] = velocity_[1] = velocity_[2] = 0;
    } else if (dt > 0) {
      Vec3 p = self.position();
      float smooth[3] = {damping.x, damping.y, damping.z};
      float* axes[3] = {&p.x, &p.y, &p.z};
      const float goals[3] = {goal.x, goal.y, goal.z};
      for (int i = 0; i < 3; ++i) {
        // Zero damping means rigid: no smoothing and no leftover velocity.
        if (smooth[i] <= 0) {
          *axes[i] = goals[i];
          velocity_[i] = 0;
        } else {
          *axes[i] = SmoothDamp(*axes[i], goals[i], velocity_[i], smooth[i], dt);
        }
      }
      self.SetPosition(p);
    }
    // Cleared only when there is a target, so a snap asked for without one waits until follow is
    // set.
    snapNext_ = false;
  }
  // Aiming comes after the move so that it uses this step's position.
  if (SceneObject* target = lookAt.get()) {
    Vec3 to = target->transform().position() - self.position();
    // A target closer than about 0.00001 units gives no usable direction, so the old rotation
    // stays.
    if (to.SqrLength() > 1e-10f) self.SetRotation(Quat::LookRotation(to));
  }
}

}  // namespace cb
