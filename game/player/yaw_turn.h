#pragma once
// How fighters turn towards their target: the yaw of a full look-at, blended in by a
// normalised lerp at `lookAtSpeed` x frame time per frame (clamped to one). Only the yaw part
// (0, y, 0, w) of the look rotation is kept, so a target above or below never tilts the body.
#include "engine/core/transform.h"

namespace cagebreak {

inline void TurnTowardsYaw(cb::Transform& self, cb::Vec3 target, float lookAtSpeed, float deltaTime) {
  cb::Quat r0 = self.rotation();
  self.LookAt(target);
  cb::Quat r1 = self.rotation();
  self.SetRotation(r0);
  self.SetRotation(cb::Nlerp(self.rotation(), cb::Quat(0, r1.y, 0, r1.w), lookAtSpeed * deltaTime));
}

}  // namespace cagebreak
