#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are
// derived from the parent chain on request; writes to world values are turned into local ones.
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace cb {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject& sceneObject() const { return *owner_; }
  // The parent's transform, or nullptr at the root.
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  // World scale as the product of the local scales up the chain (exact without skew).
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetPositionAndRotation(Vec3 p, Quat r);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  // Turns forward towards a world point; nothing when the point is this position.
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
  // LookAt(position() + offset), to the bit, walking the parent chain for the position once.
  void LookAtOffset(Vec3 worldOffset, Vec3 worldUp = Vec3::Up());
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(Quat worldRotation) { SetRotation(worldRotation * rotation()); }

  // Local point -> world point (position, rotation and scale applied).
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Directions ignore position and scale.
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  // Bumped by every write to this transform; physics compares it to learn of teleports.
  uint32_t version() const { return version_; }

 private:
  // Nothing when the direction is (nearly) zero.
  void TurnForwardAlong(Vec3 worldDirection, Vec3 worldUp);
  // One link of the chain, point into the parent's space and back.
  Vec3 ApplyLocal(Vec3 p) const {
    return localRotation_ * (unitScale_ ? p : Scale(localScale_, p)) + localPosition_;
  }
  Vec3 UndoLocal(Vec3 p) const {
    const Vec3 unrotated = localRotation_.Inverse() * (p - localPosition_);
    return unitScale_ ? unrotated : DivideSafe(unrotated, localScale_);
  }

  SceneObject* owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  uint32_t version_ = 0;
  // The scale is exactly (1, 1, 1), as on nearly every link: multiplying or dividing by it
  // gives every value back to the bit, so the walks leave it out.
  bool unitScale_ = true;
};

}  // namespace cb
