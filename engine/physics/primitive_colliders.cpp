/*
 * Turns each primitive collider's local sizes and the object's scale into a ColliderShape already
 * in world units. Signs are dropped from sizes but kept for the centre, so a mirrored object moves
 * its shape to the other side.
 */
#include "engine/physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>

namespace cb {
namespace {
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

const EnumInfo& EnumInfoOf(CapsuleAxis) {
  static const EnumInfo info{"CapsuleAxis", {{"X", 0}, {"Y", 1}, {"Z", 2}}};
  return info;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { CB_FIELD(t, size); }

ColliderShape BoxCollider::Shape(Vec3 s) const {
  ColliderShape shape;
  shape.kind = ShapeKind::Box;
  shape.center = Scale(s, center);
  // Size (1, 2, 1) at scale (-2, 1, 1) gives half extents (1, 1, 0.5).
  shape.halfExtents = Abs(Scale(s, size)) * 0.5f;
  return shape;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  CB_FIELD(t, radius);
}

ColliderShape SphereCollider::Shape(Vec3 s) const {
  ColliderShape shape;
  shape.kind = ShapeKind::Sphere;
  shape.center = Scale(s, center);
  Vec3 a = Abs(s);
  shape.radius = std::fabs(radius) * std::max({a.x, a.y, a.z});
  return shape;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  CB_FIELD(t, radius);
  CB_FIELD(t, height);
  CB_FIELD(t, axis);
}

ColliderShape CapsuleCollider::Shape(Vec3 s) const {
  ColliderShape shape;
  shape.kind = ShapeKind::Capsule;
  shape.center = Scale(s, center);
  // An axis value outside the enum is pulled to the nearest valid one.
  shape.axis = std::clamp(static_cast<int>(axis), 0, 2);
  Vec3 a = Abs(s);
  float along = shape.axis == 0 ? a.x : shape.axis == 1 ? a.y : a.z;
  float across = shape.axis == 0 ? std::max(a.y, a.z) : shape.axis == 1 ? std::max(a.x, a.z)
                                                                        : std::max(a.x, a.y);
  shape.radius = std::fabs(radius) * across;
  // Radius 0.5 and height 2 along Y at scale (3, 1, 1) give radius 1.5 and height max(2, 3) = 3, a
  // plain sphere.
  shape.height = std::max(std::fabs(height) * along, 2 * shape.radius);
  return shape;
}

}  // namespace cb
