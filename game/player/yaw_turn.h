#pragma once
// How fighters turn towards their target: the yaw of a full look-at, blended in by a
// normalised lerp at `lookAtSpeed` x frame time per frame (clamped to one). Only the yaw part
// (0, y, 0, w) of the look rotation is kept, so a target above or below never tilts the body.
#include "engine/core/transform.h"

namespace cagebreak {

// The turn is defined as three writes of the world rotation: look at the target, put the old
// rotation back, set the blend of that with the look's yaw. Every fighter turns every frame,
// so this works the same values out on the local rotation and writes it once: the parents'
// rotation is taken once instead of at each write, and the world rotations read back in
// between are folded up the parents in the order Transform::rotation() folds them, so each
// comes out to the bit. Nothing reads the transform between the three writes.
inline void TurnTowardsYaw(cb::Transform& self, cb::Vec3 target, float lookAtSpeed, float deltaTime) {
  cb::Transform* const parent = self.parent();
  const cb::Quat parentInverse = parent ? parent->rotation().Inverse() : cb::Quat::Identity();
  // What Transform::SetRotation hands to SetLocalRotation, which normalises it.
  auto toLocal = [&](cb::Quat world) { return parent ? parentInverse * world.Normalized() : world; };
  auto worldOf = [&](cb::Quat local) {
    for (cb::Transform* t = parent; t; t = t->parent()) local = t->localRotation() * local;
    return local;
  };

  const cb::Quat before = self.localRotation();
  const cb::Quat r0 = worldOf(before);
  // Transform::LookAt: no turn when the target is (nearly) this position.
  const cb::Vec3 toTarget = target - self.position();
  const cb::Quat looking =
      toTarget.SqrLength() < 1e-12f ? before : toLocal(cb::Quat::LookRotation(toTarget)).Normalized();
  const cb::Quat r1 = worldOf(looking);
  const cb::Quat current = worldOf(toLocal(r0).Normalized());
  self.SetLocalRotation(toLocal(cb::Nlerp(current, cb::Quat(0, r1.y, 0, r1.w), lookAtSpeed * deltaTime)));
}

}  // namespace cagebreak
