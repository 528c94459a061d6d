#include "engine/core/transform.h"

#include "engine/core/scene_object.h"

namespace cb {
Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++version_;
}

void Transform::SetLocalRotation(Quat r) {
  localRotation_ = r.Normalized();
  ++version_;
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  unitScale_ = s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
  ++version_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const Transform* t = this; t; t = t->parent()) p = t->ApplyLocal(p);
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undo the chain from the root down, so it is the exact inverse of TransformPoint. The
  // links are gathered on the way up; a chain deeper than that undoes its top by recursion.
  constexpr int kGathered = 16;
  const Transform* links[kGathered];
  int n = 0;
  const Transform* t = this;
  for (; t && n < kGathered; t = t->parent()) links[n++] = t;
  Vec3 v = t ? t->InverseTransformPoint(world) : world;
  while (n > 0) v = links[--n]->UndoLocal(v);
  return v;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  Quat r = localRotation_;
  for (Transform* t = parent(); t; t = t->parent()) r = t->localRotation_ * r;
  return r;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* t = parent(); t; t = t->parent()) s = Scale(t->localScale_, s);
  return s;
}

void Transform::SetPosition(Vec3 p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat r) {
  Transform* par = parent();
  SetLocalRotation(par ? par->rotation().Inverse() * r.Normalized() : r);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
  SetPosition(p);
  SetRotation(r);
}

void Transform::TurnForwardAlong(Vec3 worldDirection, Vec3 worldUp) {
  if (worldDirection.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(worldDirection, worldUp));
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) { TurnForwardAlong(worldTarget - position(), worldUp); }

void Transform::LookAtOffset(Vec3 worldOffset, Vec3 worldUp) {
  // (p + offset) - p, not offset: the sum rounds, and the turn must be LookAt's.
  const Vec3 here = position();
  TurnForwardAlong((here + worldOffset) - here, worldUp);
}

}  // namespace cb
